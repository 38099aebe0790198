// A length-prefixed string of fixed capacity, as the record files hold it:
// one length byte, then `Capacity` character bytes of which only the first
// `length` count. Assignment cuts the text to the capacity. The bytes past
// the length are kept as read, so a record read and written back unchanged
// is byte for byte the same; an assignment zero-fills them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace store {

template <std::size_t Capacity>
class ShortString {
 public:
  static constexpr std::size_t kCapacity = Capacity;
  static constexpr std::size_t kBytes = Capacity + 1;

  ShortString() { raw_.fill(0); }
  ShortString(std::string_view text) { Assign(text); }
  ShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  ShortString& operator=(const std::string& text) { return *this = std::string_view(text); }
  ShortString& operator=(const char* text) { return *this = std::string_view(text); }

  void Assign(std::string_view text) {
    raw_.fill(0);
    length_ = static_cast<std::uint8_t>(text.size() < Capacity ? text.size() : Capacity);
    for (std::size_t i = 0; i < length_; ++i) raw_[i] = static_cast<std::uint8_t>(text[i]);
  }

  std::string str() const { return std::string(reinterpret_cast<const char*>(raw_.data()), length_); }
  operator std::string() const { return str(); }
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  char operator[](std::size_t i) const { return static_cast<char>(raw_[i]); }

  bool operator==(std::string_view other) const { return str() == other; }
  bool operator==(const ShortString&) const = default;

  // Reads the field from `Capacity + 1` bytes; a length byte above the
  // capacity is clamped to it, so the text never reaches past the field.
  void Decode(const std::uint8_t* bytes) {
    length_ = bytes[0] > Capacity ? static_cast<std::uint8_t>(Capacity) : bytes[0];
    for (std::size_t i = 0; i < Capacity; ++i) raw_[i] = bytes[1 + i];
  }
  void Encode(std::uint8_t* bytes) const {
    bytes[0] = length_;
    for (std::size_t i = 0; i < Capacity; ++i) bytes[1 + i] = raw_[i];
  }

 private:
  std::uint8_t length_ = 0;
  std::array<std::uint8_t, Capacity> raw_;
};

}  // namespace store
