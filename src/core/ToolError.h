#pragma once
// An error the tool raises with a message of its own, in the words the user
// is meant to read. The application's last-resort report shows such a
// message as it is; any other exception that reaches the report (out of
// memory, a library's failure) gets the report's own text in the user's
// language instead, because a library's message means nothing to a user.
#include <stdexcept>

class EToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
