// A JSON text written as it is built. The writer keeps the commas, the
// nesting and the layout; strings come out escaped and as valid UTF-8, reals
// as the shortest text the program's reader reads back as them (null when not
// finite). A value where a key is due, or an end that closes the wrong
// container, is a fault of the caller and throws std::logic_error.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace pn {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  ~JsonWriter();  // writes out what is held
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The name of the next member of the open object.
  void Key(std::string_view name);

  void String(std::string_view utf8);
  void Real(float value);
  void Integer(std::int64_t value);
  void Bool(bool value);
  void Null();

  // Key, then the value.
  void Member(std::string_view name, std::string_view text) { Key(name), String(text); }
  void Member(std::string_view name, const char* text) { Key(name), String(text); }
  void Member(std::string_view name, float value) { Key(name), Real(value); }
  void Member(std::string_view name, int value) { Key(name), Integer(value); }
  void Member(std::string_view name, bool value) { Key(name), Bool(value); }

  // Whether a whole value has been written: every container opened is closed.
  bool Complete() const { return open_.empty() && written_; }

 private:
  struct Open {
    bool object;
    bool oneLine;  // members on one line, not one a line
    bool empty = true;
    bool keyed = false;  // an object's key is written, its value due
  };

  void BeforeValue();
  void NextMember(Open& open);
  void Begin(bool object, char bracket);
  void End(bool object, char bracket);
  void Quoted(std::string_view utf8);
  void Flush();

  std::ostream& out_;
  std::vector<Open> open_;
  std::string held_;  // written out in large pieces
  bool written_ = false;
};

}  // namespace pn
