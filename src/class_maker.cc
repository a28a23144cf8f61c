#include "class_maker.h"

#include <algorithm>
#include <map>
#include <optional>

#include "field_template.h"
#include "field_types.h"
#include "java_file.h"
#include "java_names.h"
#include "scanner.h"
#include "slack.h"

namespace beangen {
namespace {

using Severity = Diagnostic::Severity;

// The diagnostics of one description as they are found, each at bytes of
// it or about the whole file, a note after the error it explains; located
// together once all are found.
class Findings {
 public:
  void at(uint64_t offset, uint64_t size, std::string message,
          Severity severity = Severity::kError) {
    add(Found{true, Span{offset, size}, severity, std::move(message)});
  }
  void about(std::string message, Severity severity = Severity::kError) {
    add(Found{false, Span(), severity, std::move(message)});
  }
  bool empty() const { return found_.empty(); }
  size_t errors() const { return errors_; }

  // Adds the findings of `other` after these.
  void append(const Findings& other) {
    for (const Found& one : other.found_) add(one);
  }

  // Keeps the first `most` errors, each with its notes, and where there
  // were more, a note that says so.
  void keepFirst(size_t most) {
    if (errors_ <= most) return;
    size_t kept = 0;
    size_t i = 0;
    for (; i < found_.size(); ++i) {
      if (found_[i].severity == Severity::kError && ++kept > most) break;
    }
    found_.resize(i);
    errors_ = most;
    about("more errors follow; beangen-build reports at most " +
              std::to_string(most) + " of a description",
          Severity::kNote);
  }

  // Returns the diagnostics, in the order found, about `file`, whose bytes
  // are `bytes`.
  std::vector<Diagnostic> located(std::string_view file,
                                  std::string_view bytes) const {
    std::vector<Span> spans;
    for (const Found& one : found_) spans.push_back(one.span);
    std::vector<Location> locations = locationsOf(bytes, spans);
    std::vector<Diagnostic> diagnostics;
    for (size_t i = 0; i < found_.size(); ++i) {
      const Found& one = found_[i];
      diagnostics.push_back(Diagnostic{std::string(file),
                                       one.placed ? locations[i] : Location(),
                                       one.severity, one.message});
    }
    return diagnostics;
  }

 private:
  struct Found {
    bool placed;
    Span span;
    Severity severity;
    std::string message;
  };

  void add(Found found) {
    if (found.severity == Severity::kError) ++errors_;
    found_.push_back(std::move(found));
  }

  std::vector<Found> found_;
  size_t errors_ = 0;
};

// Returns the power of two from `least` to `most` nearest above `size`.
size_t powerOfTwoFor(uint64_t size, size_t least, size_t most) {
  size_t chosen = least;
  while (chosen < most && chosen < size) chosen *= 2;
  return chosen;
}

// The reader's buffers for a description of `size` bytes: small for the
// usual small file, so that a thousand descriptions take no more than a
// thousand small allocations; the tool's own sizes for a large one.
ReaderSizes readerSizesFor(uint64_t size) {
  const ReaderSizes kLargest;
  ReaderSizes sizes;
  sizes.read =
      std::min<uint64_t>(std::max<uint64_t>(size, 4096), kLargest.read);
  sizes.arenaChunk =
      powerOfTwoFor(size + 2 * NameArena::kSlack, 4096, kLargest.arenaChunk);
  sizes.fieldBlock = powerOfTwoFor(size, 4096, kLargest.fieldBlock);
  return sizes;
}

// Returns the type tokens as a diagnostic lists them.
std::string typeList() {
  std::string list;
  for (const FieldTypeRow& row : kFieldTypes) {
    if (!list.empty()) list += ", ";
    list += row.typeToken;
  }
  return list;
}

// Returns what is wrong with the class name `name` as the name of its file,
// or an empty text.
std::string classNameFault(std::string_view name) {
  std::string fault;
  javaFileNameOf(name, &fault);
  return fault;
}

// Returns a type that fields of the types `used` name, in their
// declarations or their accessors, and that the class name `name` would
// hide; or nothing.
std::string_view hiddenType(std::string_view name,
                            const bool (&used)[kFieldTypeCount]) {
  for (const FieldTypeRow& row : kFieldTypes) {
    if (!used[static_cast<size_t>(row.type)]) continue;
    if (row.typeToken == name) return row.typeToken;
    if (row.javaType == name) return row.javaType;
  }
  return std::string_view();
}

// Returns the type names that fields of the types `used` use, in their
// declarations or their accessors, each once, with where the name of the
// first such field stands by `first`.
std::vector<TypeUse> typeUses(const bool (&used)[kFieldTypeCount],
                              const uint64_t (&first)[kFieldTypeCount]) {
  std::vector<TypeUse> uses;
  auto use = [&](std::string_view type, uint64_t at) {
    for (TypeUse& known : uses) {
      if (known.type != type) continue;
      known.at = std::min(known.at, at);
      return;
    }
    uses.push_back(TypeUse{type, at});
  };
  for (const FieldTypeRow& row : kFieldTypes) {
    size_t index = static_cast<size_t>(row.type);
    if (!used[index]) continue;
    use(row.typeToken, first[index]);
    use(row.javaType, first[index]);
  }
  return uses;
}

// Returns the name a field's accessors take after "set" and "get".
std::string accessorName(std::string_view name) {
  std::string accessor(name);
  if (!accessor.empty()) accessor[0] = capitalFirstByte(accessor[0]);
  return accessor;
}

// The messages of the faults that beangen's reader finds too.
std::string invalidTypeMessage(std::string_view token) {
  return "invalid type '" + quoted(token) + "' (types: " + typeList() + ")";
}
std::string noNameMessage(std::string_view type) {
  return "type '" + quoted(type) + "' has no field name after it";
}
std::string noFieldsMessage(std::string_view name) {
  return "class '" + quoted(name) + "' has no fields";
}
constexpr std::string_view kNoClassName = "empty description: no class name";

// The checks of the field names of one description, in order: each a Java
// name, and no two with the same accessors, nor one with Object's.
class FieldChecks {
 public:
  explicit FieldChecks(Findings* findings) : findings_(findings) {}

  // Checks the field name `name`, which starts at `here`.
  void check(std::string_view name, uint64_t here) {
    NameFault fault = checkFieldName(name);
    if (fault != NameFault::kNone) {
      findings_->at(here, name.size(),
                    "field name '" + quoted(name) + "' is " +
                        std::string(describeNameFault(fault)));
      return;
    }
    std::string accessor = accessorName(name);
    if (accessor == "Class") {
      findings_->at(here, name.size(),
                    "field '" + std::string(name) +
                        "' would have the accessor getClass, which every "
                        "Java object has already");
      return;
    }
    auto [found, is_new] = by_accessor_.emplace(accessor, First{here, name});
    if (is_new) return;
    const First& first = found->second;
    findings_->at(here, name.size(),
                  first.name == name
                      ? "field '" + quoted(name) + "' is declared twice"
                      : "fields '" + quoted(first.name) + "' and '" +
                            quoted(name) +
                            "' would both have the accessors set" + accessor +
                            " and get" + accessor);
    findings_->at(first.at, first.name.size(),
                  "the first field '" + quoted(first.name) + "'",
                  Severity::kNote);
  }

 private:
  struct First {
    uint64_t at;
    std::string_view name;
  };
  Findings* findings_;
  std::map<std::string, First> by_accessor_;
};

// A token of a description in memory, and where it starts.
struct Token {
  std::string_view text;
  uint64_t at = 0;
};

// The tokens of bytes in memory, split at whitespace as beangen's reader
// splits its input; `base` is where the bytes start in the description.
class Tokens {
 public:
  Tokens(std::string_view bytes, uint64_t base) : bytes_(bytes), base_(base) {}

  // Takes the next token into `*token`. Returns false at the end.
  bool next(Token* token) {
    while (at_ < bytes_.size() && isWhitespace(bytes_[at_])) ++at_;
    if (at_ == bytes_.size()) return false;
    size_t start = at_;
    while (at_ < bytes_.size() && !isWhitespace(bytes_[at_])) ++at_;
    *token = Token{bytes_.substr(start, at_ - start), base_ + start};
    return true;
  }

 private:
  std::string_view bytes_;
  uint64_t base_;
  size_t at_ = 0;
};

// Returns the type that `token` names, as beangen's reader matches it.
std::optional<FieldType> typeOf(std::string_view token) {
  if (token.size() > slack::kTypeMatch) return std::nullopt;
  // The match reads kTypeMatch bytes from the token's start.
  char padded[slack::kTypeMatch] = {};
  std::copy(token.begin(), token.end(), padded);
  return checkFieldType(std::string_view(padded, token.size()));
}

// Returns the UTF-16 that `bytes` are written in, by its byte-order mark or
// by the zero byte of a first character beyond none; else nothing.
std::string_view utf16Of(std::string_view bytes) {
  if (bytes.size() < 2) return std::string_view();
  const unsigned char first = static_cast<unsigned char>(bytes[0]);
  const unsigned char second = static_cast<unsigned char>(bytes[1]);
  if ((first == 0xFF && second == 0xFE) || (first != 0 && second == 0)) {
    return "UTF-16 (little-endian)";
  }
  if ((first == 0xFE && second == 0xFF) || (first == 0 && second != 0)) {
    return "UTF-16 (big-endian)";
  }
  return std::string_view();
}

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// Checks the description `bytes` token by token, in order, and adds to
// `*findings` every fault found, in the order of their places: the class
// name's first, then each field's type and name. Takes the class name and
// where it stands into `*made`. Past kMostErrors errors of the fields, only
// their types are still taken in, which the class name must not hide.
void checkDescription(std::string_view bytes, MadeClass* made,
                      Findings* findings) {
  std::string_view encoding = utf16Of(bytes);
  if (!encoding.empty()) {
    // Its every other byte zero: no token in it would read as meant.
    findings->at(0, 0,
                 "the description is " + std::string(encoding) +
                     ", which beangen does not read: save it as UTF-8 "
                     "without a byte-order mark, or as ASCII");
    return;
  }
  uint64_t base = 0;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    // beangen would read the mark as part of the class name; the rest is
    // checked as it would be without it.
    findings->at(0, kByteOrderMark.size(),
                 "the description starts with a UTF-8 byte-order mark, "
                 "which beangen would read as part of the class name: save "
                 "it without one");
    base = kByteOrderMark.size();
  }
  Tokens tokens(bytes.substr(base), base);
  Token name;
  if (!tokens.next(&name)) {
    findings->at(bytes.size(), 0, std::string(kNoClassName));
    return;
  }
  made->name = std::string(name.text);
  made->nameAt = name.at;
  Findings fields;
  FieldChecks checks(&fields);
  bool used[kFieldTypeCount] = {};
  uint64_t first[kFieldTypeCount] = {};
  bool has_fields = false;
  Token type;
  while (tokens.next(&type)) {
    has_fields = true;
    bool checking = fields.errors() <= kMostErrors;
    std::optional<FieldType> found = typeOf(type.text);
    if (!found && checking) {
      fields.at(type.at, type.text.size(), invalidTypeMessage(type.text));
    }
    Token field;
    if (!tokens.next(&field)) {
      if (found && checking) {
        fields.at(type.at, type.text.size(), noNameMessage(type.text));
      }
      if (found) used[static_cast<size_t>(*found)] = true;
      break;
    }
    if (found && !used[static_cast<size_t>(*found)]) {
      used[static_cast<size_t>(*found)] = true;
      first[static_cast<size_t>(*found)] = field.at;
    }
    if (checking) checks.check(field.text, field.at);
  }
  made->uses = typeUses(used, first);
  std::string fault = classNameFault(name.text);
  if (fault.empty()) {
    std::string_view hidden = hiddenType(name.text, used);
    if (!hidden.empty()) {
      fault = "class name '" + quoted(name.text) + "' would hide the type " +
              std::string(hidden) + " that its fields use";
    }
  }
  if (!fault.empty()) findings->at(name.at, name.text.size(), fault);
  if (!has_fields) {
    findings->at(name.at, name.text.size(), noFieldsMessage(name.text));
  }
  findings->append(fields);
}

// Returns `made` with its diagnostics located, and made where it has none.
MadeClass finish(MadeClass made, const Findings& findings,
                 std::string_view file, std::string_view bytes,
                 const ClassSettings& settings) {
  made.diagnostics = findings.located(file, bytes);
  made.made = made.diagnostics.empty();
  if (made.made) {
    std::string unused;
    made.path = settings.packageFolder + javaFileNameOf(made.name, &unused);
  }
  return made;
}

}  // namespace

std::string readFaultMessage(const ReadOutcome& read) {
  std::string_view token = read.faultToken();
  switch (read.fault.kind) {
    case ReadFault::Kind::kNoClassName:
      return std::string(kNoClassName);
    case ReadFault::Kind::kNoFields:
      return noFieldsMessage(token);
    case ReadFault::Kind::kInvalidType:
      return invalidTypeMessage(token);
    case ReadFault::Kind::kNoName:
      return noNameMessage(token);
    case ReadFault::Kind::kOutOfMemory:
      return "out of memory";
    case ReadFault::Kind::kReadError:
      return std::string("cannot read: ") +
             platform::errorText(read.fault.error);
    case ReadFault::Kind::kNone:
      break;
  }
  return std::string();
}

MadeClass makeClass(std::string_view file, std::string_view bytes,
                    const ClassSettings& settings) {
  MadeClass made;
  Findings findings;
  checkDescription(bytes, &made, &findings);
  findings.keepFirst(kMostErrors);
  if (!findings.empty()) {
    return finish(std::move(made), findings, file, bytes, settings);
  }
  // No fault: beangen's reader takes it as the checks did, and the class
  // is written from what it read.
  BytesSource in(bytes);
  ReadOutcome read = readClassDescription(in, readerSizesFor(bytes.size()));
  if (read.fault.kind == ReadFault::Kind::kOutOfMemory) {
    findings.about(readFaultMessage(read));
  } else if (!read.ok()) {
    findings.at(read.fault.offset, read.fault.size, readFaultMessage(read));
  } else {
    BufferSink text;
    Output out(text, (64 << 10) - Output::kSlack);
    if (out.allocated()) {
      writeJavaFile(read.description, settings.header, settings.itemConstructor,
                    out);
    }
    if (!out.allocated() || !out.flush()) {
      findings.about("out of memory");
    } else {
      made.text = std::string(text.bytes());
    }
  }
  return finish(std::move(made), findings, file, bytes, settings);
}

std::string tooLongDescriptionMessage() {
  return "larger than " + std::to_string(kLongestDescription >> 20) +
         " MiB, the most a description may hold";
}

}  // namespace beangen
