// A stand-in for the command interpreter and other programs in tests.
//
// Appends one line per argument (argument 0 first) and a line "--" to the
// file named by TAV_RECORD_FILE (else "recorded.txt"). With TAV_RECORD_WAIT
// set it then writes its process number to the file that variable names
// (a FIFO that the test reads, so that the test waits for it) and waits for
// a signal, up to ten seconds, writing "done" when none came.
// TAV_RECORD_EXIT gives the exit status; with TAV_RECORD_ON_BREAK set, a
// SIGINT ends it with that exit status instead of by the signal.
#include <signal.h>
#include <unistd.h>
#if defined(_WIN32)
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  static int breakStatus = 0;
  if (const char* onBreak = std::getenv("TAV_RECORD_ON_BREAK")) {
    breakStatus = std::atoi(onBreak);
    signal(SIGINT, [](int) { _exit(breakStatus); });
  }
  const char* recordName = std::getenv("TAV_RECORD_FILE");
  {
    std::ofstream record(recordName ? recordName : "recorded.txt", std::ios::app | std::ios::binary);
    for (int i = 0; i < argc; ++i) record << argv[i] << '\n';
    record << "--\n";
  }
  if (const char* waitName = std::getenv("TAV_RECORD_WAIT")) {
    {
      std::ofstream ready(waitName, std::ios::binary);
      ready << getpid() << '\n';
    }
    // A signal with its default action ends the process here; the guard's
    // own signal only ends the wait.
#if defined(_WIN32)
    Sleep(10000);  // the Windows runs send it no signal
#else
    signal(SIGALRM, [](int) {});
    alarm(10);
    pause();
#endif
    std::ofstream record(recordName ? recordName : "recorded.txt", std::ios::app | std::ios::binary);
    record << "done\n";
  }
  const char* status = std::getenv("TAV_RECORD_EXIT");
  return status ? std::atoi(status) : 0;
}
