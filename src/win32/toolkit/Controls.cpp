#include "Controls.h"

#include "DisplayScale.h"
#include "SystemLibrary.h"
#include "Utf.h"

bool TControl::Enabled() const { return IsWindowEnabled(handle_) != FALSE; }

void TControl::SetEnabled(bool enabled) { EnableWindow(handle_, enabled ? TRUE : FALSE); }

std::wstring TControl::Text() const {
  const int length = GetWindowTextLengthW(handle_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(handle_, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

void TControl::SetText(const std::wstring& text) { SetWindowTextW(handle_, text.c_str()); }

void TControl::SetText(Utf8Text text) { SetText(WidenUtf8(text)); }

void TButton::Notify(WORD code) {
  if (code == BN_CLICKED && OnClick) OnClick(this);
}

void TEdit::Notify(WORD code) {
  if (code == EN_CHANGE && OnChange) OnChange(this);
}

void TEdit::Created() {
  // No length limit: a user may type or paste a folder text of any length
  // (an edit takes 32,767 characters by default); the actions refuse one
  // that makes too long a path, naming it.
  SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

void TEdit::SetText(const std::wstring& text) {
  // An edit reports EN_CHANGE for every WM_SETTEXT, even of the same text; the
  // handlers count on hearing only real changes.
  if (Text() != text) TControl::SetText(text);
}

std::string TEdit::AnsiText() const { return NarrowAnsi(Text()); }


void TCheckBox::Notify(WORD code) {
  if (code == BN_CLICKED && OnClick) OnClick(this);
}

bool TCheckBox::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked) {
  if (Checked() == checked) return;
  // BM_SETCHECK raises no BN_CLICKED; the handler is called here instead.
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  if (OnClick) OnClick(this);
}

namespace {
// State images of a check box list view: 1 unchecked, 2 checked.
constexpr UINT kUncheckedImage = 1;
constexpr UINT kCheckedImage = 2;

UINT StateImageOf(UINT state) { return (state & LVIS_STATEIMAGEMASK) >> 12; }

// The image list functions, from the common controls (SystemLibrary.h).
struct ImageListFunctions {
  decltype(&ImageList_Create) create = CommonControlsFunctionAs<decltype(create)>("ImageList_Create");
  decltype(&ImageList_Add) add = CommonControlsFunctionAs<decltype(add)>("ImageList_Add");
  decltype(&ImageList_Draw) draw = CommonControlsFunctionAs<decltype(draw)>("ImageList_Draw");
  decltype(&ImageList_Destroy) destroy = CommonControlsFunctionAs<decltype(destroy)>("ImageList_Destroy");
};

const ImageListFunctions& ImageList() {
  static const ImageListFunctions functions;
  return functions;
}

// Unchecked and checked, drawn by the system in its flat style, `size` pixels square.
HIMAGELIST MakeCheckImages(int size) {
  if (!ImageList().create || !ImageList().add) return nullptr;
  HIMAGELIST images = ImageList().create(size, size, ILC_COLOR24, 2, 0);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP strip = CreateCompatibleBitmap(screen, 2 * size, size);
  HGDIOBJ old = SelectObject(dc, strip);
  RECT all{0, 0, 2 * size, size};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  for (int checked = 0; checked < 2; ++checked) {
    RECT box{checked * size, 0, checked * size + size - 1, size - 1};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (checked ? DFCS_CHECKED : 0));
  }
  SelectObject(dc, old);
  ImageList().add(images, strip, nullptr);
  DeleteObject(strip);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return images;
}
}  // namespace

void TCheckListBox::Created() {
  ListView_SetExtendedListViewStyle(Handle(), LVS_EX_CHECKBOXES);
  UseCheckImages();
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  ListView_InsertColumn(Handle(), 0, &column);
  Remeasure();
  FitColumn();
}

void TCheckListBox::ScaleTo(int dpi) {
  itemHeight_ = ScaleToDpi(designItemHeight_, dpi);
  checkSize_ = ScaleToDpi(kDesignCheckSize, dpi);
  if (!Handle()) return;
  UseCheckImages();
  Remeasure();
  FitColumn();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TCheckListBox::ColorsChanged() {
  // The pictures were drawn in the old colours, and the list may have made
  // pictures of its own again on a theme change.
  UseCheckImages();
  ListView_SetBkColor(Handle(), GetSysColor(COLOR_WINDOW));
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TCheckListBox::UseCheckImages() {
  // The list made check box pictures of its own with the style, and pictures
  // of an earlier scale or in earlier colours may be in place; replaced, they
  // are ours to destroy. The list destroys the ones it holds when it goes.
  HIMAGELIST old = ListView_SetImageList(Handle(), MakeCheckImages(checkSize_), LVSIL_STATE);
  if (old && ImageList().destroy) ImageList().destroy(old);
}

void TCheckListBox::Remeasure() {
  // The list asks its parent for the row height (WM_MEASUREITEM) when its
  // size changes: one pixel taller and back makes it ask now.
  RECT frame{};
  GetWindowRect(Handle(), &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  constexpr UINT kSizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(Handle(), nullptr, 0, 0, width, height + 1, kSizeOnly);
  SetWindowPos(Handle(), nullptr, 0, 0, width, height, kSizeOnly);
}

bool TCheckListBox::MeasureItem(MEASUREITEMSTRUCT& item) {
  item.itemHeight = static_cast<UINT>(itemHeight_);
  return true;
}

bool TCheckListBox::DrawItem(const DRAWITEMSTRUCT& item) {
  const int index = static_cast<int>(item.itemID);
  HDC dc = item.hDC;
  const RECT row = item.rcItem;
  FillRect(dc, &row, GetSysColorBrush(COLOR_WINDOW));

  // The check box where the list's own hit test looks for it: left of the
  // (empty) icon place.
  RECT icon{};
  icon.left = LVIR_ICON;
  SendMessageW(Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&icon));
  const int stateWidth = icon.left - row.left;
  const int x = row.left + (stateWidth > checkSize_ ? (stateWidth - checkSize_) / 2 : 0);
  const int y = row.top + (row.bottom - row.top - checkSize_) / 2;
  const UINT image = StateImageOf(ListView_GetItemState(Handle(), index, LVIS_STATEIMAGEMASK));
  // The pictures the list holds now: they are made again when the colours change.
  HIMAGELIST pictures = ListView_GetImageList(Handle(), LVSIL_STATE);
  if (image > 0 && pictures && ImageList().draw)
    ImageList().draw(pictures, static_cast<int>(image) - 1, dc, x, y, ILD_NORMAL);

  RECT label{};
  label.left = LVIR_LABEL;
  SendMessageW(Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&label));
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &label, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  wchar_t text[256] = {};
  ListView_GetItemText(Handle(), index, 0, text, 256);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(
      dc, GetSysColor(!IsWindowEnabled(Handle()) ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT textArea = label;
  textArea.left += 2;
  DrawTextW(dc, text, -1, &textArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &label);
  return true;
}

void TCheckListBox::FitColumn() {
  // As wide as the visible part, so that no horizontal scroll bar appears.
  RECT client{};
  GetClientRect(Handle(), &client);
  ListView_SetColumnWidth(Handle(), 0, client.right - client.left);
}

LRESULT TCheckListBox::NotifyFrom(const NMHDR& header) {
  if (header.code != LVN_ITEMCHANGED || changingInCode_) return 0;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  // Selection and focus changes come the same way; only a check box that
  // went from one state to the other is a click on it.
  if (!(change.uChanged & LVIF_STATE) || change.iItem < 0) return 0;
  const UINT before = StateImageOf(change.uOldState), after = StateImageOf(change.uNewState);
  if (before == 0 || after == 0 || before == after) return 0;
  if (OnClick) OnClick(this);
  return 0;
}

void TCheckListBox::AddItem(Utf8Text utf8) {
  std::wstring text = WidenUtf8(utf8);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = Count();
  item.pszText = text.data();
  changingInCode_ = true;
  const int index = ListView_InsertItem(Handle(), &item);
  ListView_SetItemState(Handle(), index, INDEXTOSTATEIMAGEMASK(kUncheckedImage), LVIS_STATEIMAGEMASK);
  changingInCode_ = false;
  // A vertical scroll bar may have come with the item.
  FitColumn();
}

int TCheckListBox::Count() const { return ListView_GetItemCount(Handle()); }

void TCheckListBox::SetItemText(int index, Utf8Text utf8) {
  std::wstring text = WidenUtf8(utf8);
  ListView_SetItemText(Handle(), index, 0, text.data());
}

bool TCheckListBox::Checked(int index) const {
  return StateImageOf(ListView_GetItemState(Handle(), index, LVIS_STATEIMAGEMASK)) == kCheckedImage;
}

void TCheckListBox::SetChecked(int index, bool checked) {
  changingInCode_ = true;
  ListView_SetItemState(Handle(), index, INDEXTOSTATEIMAGEMASK(checked ? kCheckedImage : kUncheckedImage),
                        LVIS_STATEIMAGEMASK);
  changingInCode_ = false;
}

void TCheckListBox::SetItemIndex(int index) {
  changingInCode_ = true;
  // Index -1 addresses every item: none stays selected or focused.
  ListView_SetItemState(Handle(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (index >= 0)
    ListView_SetItemState(Handle(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  changingInCode_ = false;
}
