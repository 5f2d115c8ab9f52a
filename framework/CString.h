// CString: the framework's text type, a thin wrapper over std::string (ANSI, 8-bit).
// Portable: no windows.h, so records that hold text build natively too.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const std::string& s) : m_s(s) {}
    CString(const char* s, int n)
        : m_s(s ? std::string(s, n > 0 ? size_t(n) : 0) : std::string()) {}
    CString(char c, int n = 1) : m_s(n > 0 ? size_t(n) : 0, c) {}

    // printf formats, as the program's texts use them ("%08X", "%02lX", "%s", ...).
    void Format(const char* fmt, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void FormatV(const char* fmt, va_list args);

    int GetLength() const {
        return int(m_s.size());
    }
    bool IsEmpty() const {
        return m_s.empty();
    }
    void Empty() {
        m_s.clear();
    }
    char GetAt(int i) const {
        return m_s.at(size_t(i));
    }
    void SetAt(int i, char c) {
        m_s.at(size_t(i)) = c;
    }
    char operator[](int i) const {
        return GetAt(i);
    }

    operator const char*() const {
        return m_s.c_str();
    }
    const char* GetString() const {
        return m_s.c_str();
    }
    const std::string& str() const {
        return m_s;
    }

    CString& operator=(const char* s) {
        m_s = s ? s : "";
        return *this;
    }
    CString& operator+=(const CString& o) {
        m_s += o.m_s;
        return *this;
    }
    CString& operator+=(const char* s) {
        m_s += s ? s : "";
        return *this;
    }
    CString& operator+=(char c) {
        m_s += c;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) {
        return CString(a.m_s + b.m_s);
    }
    friend CString operator+(const CString& a, const char* b) {
        return CString(a.m_s + (b ? b : ""));
    }
    friend CString operator+(const char* a, const CString& b) {
        return CString((a ? a : "") + b.m_s);
    }
    friend CString operator+(const CString& a, char c) {
        return CString(a.m_s + c);
    }
    friend bool operator==(const CString& a, const CString& b) {
        return a.m_s == b.m_s;
    }
    friend bool operator==(const CString& a, const char* b) {
        return a.m_s == (b ? b : "");
    }
    friend bool operator!=(const CString& a, const CString& b) {
        return a.m_s != b.m_s;
    }
    friend bool operator!=(const CString& a, const char* b) {
        return !(a == b);
    }
    friend bool operator<(const CString& a, const CString& b) {
        return a.m_s < b.m_s;
    }

    int Compare(const char* s) const {
        return m_s.compare(s ? s : "");
    }
    int CompareNoCase(const char* s) const;
    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first, int count = -1) const;
    int Find(char c, int start = 0) const;
    int Find(const char* s, int start = 0) const;
    int ReverseFind(char c) const;
    CString& MakeUpper();
    CString& MakeLower();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim() {
        return TrimLeft().TrimRight();
    }
    int Replace(const char* from, const char* to);

private:
    std::string m_s;
};
