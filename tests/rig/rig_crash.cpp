// Misbehaves on purpose: "crash" dereferences null, "hang" never returns; "exit" ends at
// once with status 0 without running a test.
#include <windows.h>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "exit") == 0) return 0;
    if (argc > 1 && std::strcmp(argv[1], "crash") == 0) {
        volatile int* p = nullptr;
        *p = 1;
    }
    for (;;)
        Sleep(1000);
}
