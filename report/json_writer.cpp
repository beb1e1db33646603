#include "report/json_writer.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "ui/strings.h"

namespace pn {
namespace {

// Containers this deep or deeper keep their members on one line: the record's
// lists have one entry a line, and each entry reads as one line.
constexpr std::size_t kOneLineDepth = 2;
constexpr std::size_t kHeldBytes = 1 << 16;

// The length of the valid UTF-8 sequence at the start of `text`, 0 if there
// is none (a stray continuation byte, a cut or overlong sequence, a surrogate).
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned min = 0;
  unsigned code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F, min = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F, min = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07, min = 0x10000;
  else return 0;
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

JsonWriter::~JsonWriter() { Flush(); }

void JsonWriter::Flush() {
  out_.write(held_.data(), static_cast<std::streamsize>(held_.size()));
  held_.clear();
}

void JsonWriter::BeforeValue() {
  if (open_.empty()) {
    if (written_) throw std::logic_error("JSON: a second value at the top");
    written_ = true;
    return;
  }
  Open& open = open_.back();
  if (open.object) {
    if (!open.keyed) throw std::logic_error("JSON: a member without its key");
    open.keyed = false;
    return;
  }
  NextMember(open);
}

// The comma and the line or blank before a container's next member.
void JsonWriter::NextMember(Open& open) {
  if (!open.empty) held_ += ',';
  if (open.oneLine) {
    if (!open.empty) held_ += ' ';
  } else {
    held_ += '\n';
    held_.append(2 * open_.size(), ' ');
  }
  open.empty = false;
}

void JsonWriter::Key(std::string_view name) {
  if (open_.empty() || !open_.back().object || open_.back().keyed)
    throw std::logic_error("JSON: a key outside an object or after a key");
  Open& open = open_.back();
  NextMember(open);
  Quoted(name);
  held_ += ": ";
  open.keyed = true;
}

void JsonWriter::Begin(bool object, char bracket) {
  BeforeValue();
  held_ += bracket;
  open_.push_back({object, open_.size() >= kOneLineDepth});
}

void JsonWriter::End(bool object, char bracket) {
  if (open_.empty() || open_.back().object != object || open_.back().keyed)
    throw std::logic_error("JSON: an end that closes no open container");
  const Open open = open_.back();
  open_.pop_back();
  if (!open.oneLine && !open.empty) {
    held_ += '\n';
    held_.append(2 * open_.size(), ' ');
  }
  held_ += bracket;
  if (open_.empty()) held_ += '\n';
  if (held_.size() >= kHeldBytes || open_.empty()) Flush();
}

void JsonWriter::BeginObject() { Begin(true, '{'); }
void JsonWriter::EndObject() { End(true, '}'); }
void JsonWriter::BeginArray() { Begin(false, '['); }
void JsonWriter::EndArray() { End(false, ']'); }

void JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  Quoted(utf8);
}

void JsonWriter::Quoted(std::string_view utf8) {
  held_ += '"';
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte == '"' || byte == '\\') {
      held_ += '\\';
      held_ += static_cast<char>(byte);
      ++i;
    } else if (byte < 0x20) {
      held_ += "\\u00";
      held_ += kHex[byte >> 4];
      held_ += kHex[byte & 15];
      ++i;
    } else if (const std::size_t length = Utf8Length(utf8.substr(i)); length != 0) {
      held_.append(utf8.substr(i, length));
      i += length;
    } else {
      held_ += "\xEF\xBF\xBD";  // U+FFFD for a byte that is no character
      ++i;
    }
  }
  held_ += '"';
}

void JsonWriter::Real(float value) {
  if (!std::isfinite(value)) return Null();
  BeforeValue();
  char text[48];
  FormatShortest(value, text);
  held_ += TextOf(text);
}

void JsonWriter::Integer(std::int64_t value) {
  BeforeValue();
  held_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  held_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  held_ += "null";
}

}  // namespace pn
