#include "class_maker.h"

#include <algorithm>
#include <map>

#include "field_template.h"
#include "field_types.h"
#include "java_file.h"
#include "java_names.h"
#include "scanner.h"

namespace beangen {
namespace {

using Severity = Diagnostic::Severity;

// The diagnostics of one description as they are found, each at a byte of
// it or about the whole file; located together once all are found.
class Findings {
 public:
  void at(uint64_t offset, std::string message,
          Severity severity = Severity::kError) {
    found_.push_back(Found{true, offset, severity, std::move(message)});
  }
  void about(std::string message) {
    found_.push_back(Found{false, 0, Severity::kError, std::move(message)});
  }
  bool empty() const { return found_.empty(); }

  // Returns the diagnostics, in the order found, about `file`, whose bytes
  // are `bytes`.
  std::vector<Diagnostic> located(std::string_view file,
                                  std::string_view bytes) const {
    std::vector<uint64_t> offsets;
    for (const Found& one : found_) offsets.push_back(one.offset);
    std::vector<Location> locations = locationsOf(bytes, offsets);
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
    uint64_t offset;
    Severity severity;
    std::string message;
  };
  std::vector<Found> found_;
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

// Returns a type that the fields of `description` name, in their
// declarations or their accessors, and that the class name would hide; or
// nothing.
std::string_view hiddenType(const ClassDescription& description) {
  std::string_view name = description.text(description.className);
  bool used[kFieldTypeCount] = {};
  description.fields.forEach(description.names.locator(),
                             [&](FieldType type, const char*, uint64_t) {
                               used[static_cast<size_t>(type)] = true;
                             });
  for (const FieldTypeRow& row : kFieldTypes) {
    if (!used[static_cast<size_t>(row.type)]) continue;
    if (row.typeToken == name) return row.typeToken;
    if (row.javaType == name) return row.javaType;
  }
  return std::string_view();
}

// Returns the name a field's accessors take after "set" and "get".
std::string accessorName(std::string_view name) {
  std::string accessor(name);
  if (!accessor.empty()) accessor[0] = capitalFirstByte(accessor[0]);
  return accessor;
}

// Adds a finding for each field of `description` whose name is no Java
// name, or whose accessors clash with another's or Object's. `places` says
// where each field's name starts.
void checkFields(const ClassDescription& description,
                 const PodArray<uint64_t>& places, Findings* findings) {
  struct First {
    uint64_t at;
    std::string_view name;
  };
  std::map<std::string, First> by_accessor;
  size_t index = 0;
  description.fields.forEach(description.names.locator(), [&](FieldType,
                                                              const char* bytes,
                                                              uint64_t size) {
    std::string_view name(bytes, size);
    uint64_t here = places[index++];
    NameFault fault = checkFieldName(name);
    if (fault != NameFault::kNone) {
      findings->at(here, "field name '" + quoted(name) + "' is " +
                             std::string(describeNameFault(fault)));
      return;
    }
    std::string accessor = accessorName(name);
    if (accessor == "Class") {
      findings->at(here, "field '" + std::string(name) +
                             "' would have the accessor getClass, which "
                             "every Java object has already");
      return;
    }
    auto [found, is_new] = by_accessor.emplace(accessor, First{here, name});
    if (is_new) return;
    const First& first = found->second;
    findings->at(here, first.name == name
                           ? "field '" + quoted(name) + "' is declared twice"
                           : "fields '" + quoted(first.name) + "' and '" +
                                 quoted(name) +
                                 "' would both have the accessors set" +
                                 accessor + " and get" + accessor);
    findings->at(first.at, "the first field '" + quoted(first.name) + "'",
                 Severity::kNote);
  });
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
  std::string token = quoted(read.faultToken());
  switch (read.fault.kind) {
    case ReadFault::Kind::kNoClassName:
      return "empty description: no class name";
    case ReadFault::Kind::kNoFields:
      return "class '" + token + "' has no fields";
    case ReadFault::Kind::kInvalidType:
      return "invalid type '" + token + "' (types: " + typeList() + ")";
    case ReadFault::Kind::kNoName:
      return "type '" + token + "' has no field name after it";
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
  BytesSource in(bytes);
  ReadOutcome read =
      readClassDescription(in, readerSizesFor(bytes.size()), Places::kNames);
  if (!read.ok()) {
    if (read.fault.kind == ReadFault::Kind::kOutOfMemory) {
      findings.about(readFaultMessage(read));
    } else {
      findings.at(read.fault.offset, readFaultMessage(read));
    }
    return finish(std::move(made), findings, file, bytes, settings);
  }
  const ClassDescription& description = read.description;
  made.name = std::string(description.text(description.className));
  made.nameAt = read.classNameOffset;
  std::string fault = classNameFault(made.name);
  if (fault.empty()) {
    std::string_view hidden = hiddenType(description);
    if (!hidden.empty()) {
      fault = "class name '" + made.name + "' would hide the type " +
              std::string(hidden) + " that its fields use";
    }
  }
  if (!fault.empty()) findings.at(made.nameAt, fault);
  checkFields(description, read.namePlaces, &findings);
  if (findings.empty()) {
    BufferSink text;
    Output out(text, (64 << 10) - Output::kSlack);
    if (out.allocated()) {
      writeJavaFile(description, settings.header, settings.itemConstructor,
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

MadeClass nameClass(std::string_view file, std::string_view bytes,
                    const ClassSettings& settings) {
  MadeClass made;
  Findings findings;
  size_t start = 0;
  while (start < bytes.size() && isWhitespace(bytes[start])) ++start;
  size_t end = start;
  while (end < bytes.size() && !isWhitespace(bytes[end])) ++end;
  made.name = std::string(bytes.substr(start, end - start));
  made.nameAt = start;
  std::string fault = made.name.empty() ? "empty description: no class name"
                                        : classNameFault(made.name);
  if (!fault.empty()) findings.at(start, fault);
  return finish(std::move(made), findings, file, bytes, settings);
}

}  // namespace beangen
