// Whole-file helpers: every load and save of the program goes through these three.
// Paths are narrow strings (the ANSI code page on Windows). None of them shows a message.
#pragma once

#include <cstdint>

// Length of the file in bytes, or 0 when it cannot be opened (a missing file and an empty one
// look the same). Opens read-only, denying other writers, not inherited by child processes.
// A file of 4 GB or more gives FFFFFFFFh.
uint32_t GetFileLength(const char* path);

// Reads up to count bytes into buffer, which the caller sizes to hold at least count bytes.
// Returns how many bytes arrived; 0 when the file cannot be opened, the buffer then untouched.
uint32_t ReadFileBytes(const char* path, void* buffer, uint32_t count);

// Makes the file hold exactly count bytes from buffer. The bytes go to a temporary file in the
// same folder, which replaces the target only after all of them were written, so a failure
// never leaves a truncated file behind: the old file stays as it was. Returns false when the
// target is read-only or not a plain file, or when creating, writing or replacing fails.
bool WriteFileBytes(const char* path, const void* buffer, uint32_t count);
