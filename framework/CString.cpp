#include "CString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::FormatV(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
        return;
    }
    std::vector<char> buf(size_t(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    m_s.assign(buf.data(), size_t(n));
}

int CString::CompareNoCase(const char* s) const {
    const std::string o = s ? s : "";
    size_t n = std::min(m_s.size(), o.size());
    for (size_t i = 0; i < n; ++i) {
        int a = std::tolower(static_cast<unsigned char>(m_s[i]));
        int b = std::tolower(static_cast<unsigned char>(o[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    if (m_s.size() == o.size()) return 0;
    return m_s.size() < o.size() ? -1 : 1;
}

CString CString::Left(int n) const {
    if (n <= 0) return CString();
    return CString(m_s.substr(0, size_t(n)));
}

CString CString::Right(int n) const {
    if (n <= 0) return CString();
    if (size_t(n) >= m_s.size()) return *this;
    return CString(m_s.substr(m_s.size() - size_t(n)));
}

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (size_t(first) >= m_s.size()) return CString();
    if (count < 0) return CString(m_s.substr(size_t(first)));
    return CString(m_s.substr(size_t(first), size_t(count)));
}

int CString::Find(char c, int start) const {
    if (start < 0) start = 0;
    size_t p = m_s.find(c, size_t(start));
    return p == std::string::npos ? -1 : int(p);
}

int CString::Find(const char* s, int start) const {
    if (start < 0) start = 0;
    size_t p = m_s.find(s ? s : "", size_t(start));
    return p == std::string::npos ? -1 : int(p);
}

int CString::ReverseFind(char c) const {
    size_t p = m_s.rfind(c);
    return p == std::string::npos ? -1 : int(p);
}

CString& CString::MakeUpper() {
    for (auto& c : m_s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : m_s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[i])))
        ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    while (!m_s.empty() && std::isspace(static_cast<unsigned char>(m_s.back())))
        m_s.pop_back();
    return *this;
}

int CString::Replace(const char* from, const char* to) {
    if (!from || !*from) return 0;
    const std::string f = from, t = to ? to : "";
    int count = 0;
    for (size_t p = m_s.find(f); p != std::string::npos; p = m_s.find(f, p + t.size())) {
        m_s.replace(p, f.size(), t);
        ++count;
    }
    return count;
}
