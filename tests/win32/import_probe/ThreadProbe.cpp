// A program that waits with a timeout, built with the -posix compiler: its
// runtime (winpthread) imports GetTickCount64, which XP lacks.
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command, int) {
  char buffer[16];
  std::memset(buffer, command ? 'x' : 'y', sizeof buffer);
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  std::thread worker([&] {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    changed.notify_one();
  });
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait_for(lock, std::chrono::seconds(5), [&] { return done; });
  lock.unlock();
  worker.join();
  return done ? buffer[0] : 1;
}
