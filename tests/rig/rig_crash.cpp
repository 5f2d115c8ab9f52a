// Misbehaves on purpose: "crash" dereferences null, "hang" never returns.
#include <windows.h>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "crash") == 0) {
        volatile int* p = nullptr;
        *p = 1;
    }
    for (;;)
        Sleep(1000);
}
