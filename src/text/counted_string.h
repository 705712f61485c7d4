// CountedString: a length byte and up to Max bytes of text, the form of every
// text of the system. The maximum is part of the type, so a limit is visible
// wherever a text is declared; assigning a longer text cuts it silently.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace tav {

template <int Max>
struct CountedString {
  static_assert(Max >= 1 && Max <= 255, "a counted string holds 1 to 255 bytes");
  static constexpr int kMaximum = Max;

  std::uint8_t length = 0;
  char text[Max] = {};

  constexpr CountedString() = default;
  CountedString(const char* s) { Assign(std::string_view(s)); }
  CountedString(std::string_view s) { Assign(s); }
  CountedString(const std::string& s) { Assign(std::string_view(s)); }
  template <int Other>
  CountedString(const CountedString<Other>& other) { Assign(other.View()); }

  template <int Other>
  CountedString& operator=(const CountedString<Other>& other) {
    Assign(other.View());
    return *this;
  }
  CountedString& operator=(std::string_view s) {
    Assign(s);
    return *this;
  }
  CountedString& operator=(const char* s) {
    Assign(std::string_view(s));
    return *this;
  }
  CountedString& operator=(const std::string& s) {
    Assign(std::string_view(s));
    return *this;
  }

  // Cuts at Max without complaint, as every assignment of the system does.
  void Assign(std::string_view s) {
    std::size_t n = std::min<std::size_t>(s.size(), Max);
    // s may point into this very text (assigning a piece of itself).
    std::char_traits<char>::move(text, s.data(), n);  // safe for an empty view without data
    length = static_cast<std::uint8_t>(n);
  }

  void Append(std::string_view s) {
    std::size_t room = Max - length;
    std::size_t n = std::min(room, s.size());
    std::char_traits<char>::move(text + length, s.data(), n);
    length = static_cast<std::uint8_t>(length + n);
  }
  void Append(char c) {
    if (length < Max) text[length++] = c;
  }
  template <int Other>
  CountedString& operator+=(const CountedString<Other>& s) {
    Append(s.View());
    return *this;
  }
  CountedString& operator+=(std::string_view s) {
    Append(s);
    return *this;
  }
  CountedString& operator+=(const char* s) {
    Append(std::string_view(s));
    return *this;
  }
  CountedString& operator+=(char c) {
    Append(c);
    return *this;
  }

  int Length() const { return length; }
  bool Empty() const { return length == 0; }
  void Clear() { length = 0; }
  std::string_view View() const { return std::string_view(text, length); }
  std::string Str() const { return std::string(text, length); }
  const char* Data() const { return text; }
  char* Data() { return text; }

  // Positions count from 1, as the system's algorithms are written.
  char At(int position) const { return text[position - 1]; }
  unsigned char ByteAt(int position) const {
    return static_cast<unsigned char>(text[position - 1]);
  }
  void SetAt(int position, char c) { text[position - 1] = c; }

  // Sets the length directly, for byte buffers filled in place.
  void SetLength(int n) { length = static_cast<std::uint8_t>(std::clamp(n, 0, Max)); }

  // The stored form: the length byte followed by Max bytes.
  static constexpr int kStoredSize = Max + 1;
};

template <int A, int B>
bool operator==(const CountedString<A>& a, const CountedString<B>& b) {
  return a.View() == b.View();
}
template <int A>
bool operator==(const CountedString<A>& a, std::string_view b) {
  return a.View() == b;
}
template <int A>
bool operator==(const CountedString<A>& a, const char* b) {
  return a.View() == std::string_view(b);
}

// For test failures and diagnostics: the text, with bytes below 0x20 and
// above 0x7E written as \xNN.
template <int A>
std::ostream& operator<<(std::ostream& out, const CountedString<A>& s) {
  static const char digits[] = "0123456789ABCDEF";
  out << '"';
  for (char ch : s.View()) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\')
      out << "\\x" << digits[c >> 4] << digits[c & 15];
    else
      out << ch;
  }
  return out << '"';
}

// The general text: every result of the string utilities has this maximum.
using Text = CountedString<255>;

// Concatenation gives a text of 255 at most, cut like any assignment.
template <int A, int B>
Text operator+(const CountedString<A>& a, const CountedString<B>& b) {
  Text r(a);
  r.Append(b.View());
  return r;
}
template <int A>
Text operator+(const CountedString<A>& a, std::string_view b) {
  Text r(a);
  r.Append(b);
  return r;
}
template <int A>
Text operator+(const CountedString<A>& a, const char* b) {
  Text r(a);
  r.Append(std::string_view(b));
  return r;
}
template <int A>
Text operator+(const CountedString<A>& a, char c) {
  Text r(a);
  r.Append(c);
  return r;
}
template <int A>
Text operator+(std::string_view a, const CountedString<A>& b) {
  Text r(a);
  r.Append(b.View());
  return r;
}
template <int A>
Text operator+(const char* a, const CountedString<A>& b) {
  Text r(a);
  r.Append(b.View());
  return r;
}

}  // namespace tav
