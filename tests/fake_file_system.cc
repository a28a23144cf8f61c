#include "fake_file_system.h"

#include <errno.h>

#include <algorithm>

namespace beangen {
namespace {

// Returns the folder that holds `path`, or an empty text.
std::string parentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Returns the error of reading a file of `kind`, or 0 for a regular file.
int kindError(FakeFileSystem::Kind kind) {
  switch (kind) {
    case FakeFileSystem::Kind::kFile:
      return 0;
    case FakeFileSystem::Kind::kFolder:
      return EISDIR;
    case FakeFileSystem::Kind::kLink:
      return kIsLink;
    case FakeFileSystem::Kind::kSpecial:
      return kIsSpecial;
  }
  return EIO;
}

}  // namespace

void FakeFileSystem::addSource(const std::string& path,
                               const std::string& bytes, Kind kind) {
  sources_[path] = Source{kind, bytes, sources_.size() + 1};
}

void FakeFileSystem::addAlias(const std::string& alias,
                              const std::string& path) {
  sources_[alias] = sources_.at(path);
}

void FakeFileSystem::put(const std::string& path, const std::string& bytes,
                         Kind kind) {
  std::string parent = parentOf(path);
  if (!parent.empty() && at(parent) == nullptr) put(parent, "", Kind::kFolder);
  std::string name = key(path);
  if (nodes_.count(name) == 0 && kind != Kind::kFolder) {
    order_.push_back(name);
  }
  nodes_[name] = Node{kind, bytes, path, false, 0};
}

const FakeFileSystem::Node* FakeFileSystem::at(const std::string& path) const {
  auto found = nodes_.find(key(path));
  return found == nodes_.end() ? nullptr : &found->second;
}

std::vector<std::string> FakeFileSystem::files() const {
  std::vector<std::string> paths;
  for (const std::string& name : order_) {
    auto found = nodes_.find(name);
    if (found != nodes_.end()) paths.push_back(found->second.name);
  }
  return paths;
}

int FakeFileSystem::count() {
  ++calls_;
  if (calls_ > stop_after_) return EIO;
  return calls_ == fail_call_ ? fail_error_ : 0;
}

std::string FakeFileSystem::key(const std::string& path) const {
  std::string name = path;
  if (ignores_case_) {
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
  }
  return name;
}

int FakeFileSystem::checkParents(const std::string& path) const {
  for (size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const Node* folder = at(path.substr(0, slash));
    if (folder == nullptr) return ENOENT;
    if (folder->kind == Kind::kLink) return kIsLink;
    if (folder->kind != Kind::kFolder) return ENOTDIR;
  }
  return 0;
}

int FakeFileSystem::listFolder(const std::string& path,
                               std::vector<FolderEntry>* entries) {
  if (int error = count()) return error;
  auto folder = sources_.find(path);
  if (folder == sources_.end()) return ENOENT;
  if (folder->second.kind != Kind::kFolder) return ENOTDIR;
  std::string prefix = path + "/";
  for (const auto& [name, source] : sources_) {
    if (name.compare(0, prefix.size(), prefix) != 0 ||
        name.find('/', prefix.size()) != std::string::npos) {
      continue;
    }
    entries->push_back(
        FolderEntry{name.substr(prefix.size()), source.kind == Kind::kFolder});
  }
  return 0;
}

int FakeFileSystem::readFile(const std::string& path, ByteSink* into,
                             FileId* id) {
  if (int error = count()) return error;
  auto found = sources_.find(path);
  if (found == sources_.end()) return ENOENT;
  if (int error = kindError(found->second.kind)) return error;
  *id = FileId{1, found->second.index};
  const std::string& bytes = found->second.bytes;
  return bytes.empty() ? 0 : writeAll(*into, bytes.data(), bytes.size());
}

int FakeFileSystem::openFolder(const std::string&) {
  if (int error = count()) return error;
  open_ = true;
  return 0;
}

int FakeFileSystem::lock(const std::string& name) {
  if (int error = count()) return error;
  if (!open_) return EBADF;
  const Node* node = at(name);
  if (node == nullptr) {
    put(name, "");
  } else if (int error = kindError(node->kind)) {
    return error;
  }
  locked_ = true;
  return 0;
}

int FakeFileSystem::read(const std::string& path, size_t most, ByteSink* into) {
  if (int error = count()) return error;
  if (int error = checkParents(path)) return error;
  const Node* node = at(path);
  if (node == nullptr) return ENOENT;
  if (int error = kindError(node->kind)) return error;
  if (node->unreadable) return EACCES;
  if (node->bytes.size() + node->more > most) return kTooLarge;
  return node->bytes.empty()
             ? 0
             : writeAll(*into, node->bytes.data(), node->bytes.size());
}

int FakeFileSystem::makeFolder(const std::string& path) {
  if (int error = count()) return error;
  if (int error = checkParents(path)) return error;
  const Node* node = at(path);
  if (node == nullptr) {
    put(path, "", Kind::kFolder);
    return 0;
  }
  if (node->kind == Kind::kLink) return kIsLink;
  return node->kind == Kind::kFolder ? 0 : ENOTDIR;
}

int FakeFileSystem::create(const std::string& path, std::string_view bytes) {
  int injected = count();
  if (injected != 0 && calls_ != fail_call_) return injected;  // stopped
  int error = checkParents(path);
  if (error == 0 && at(path) != nullptr) error = EEXIST;
  if (error != 0) return error;
  // A write that fails midway leaves part of the file.
  put(path,
      std::string(injected == 0 ? bytes : bytes.substr(0, bytes.size() / 2)));
  return injected;
}

int FakeFileSystem::rename(const std::string& from, const std::string& to,
                           bool replace) {
  if (int error = count()) return error;
  if (int error = checkParents(from)) return error;
  if (int error = checkParents(to)) return error;
  const Node* source = at(from);
  if (source == nullptr) return ENOENT;
  const Node* target = at(to);
  if (target != nullptr) {
    if (!replace) return EEXIST;
    if (target->kind == Kind::kFolder) return EISDIR;
  }
  Node moved = *source;
  bool same = key(from) == key(to);
  nodes_.erase(key(from));
  if (same) {
    moved.name = to;
    nodes_[key(to)] = moved;
    return 0;
  }
  order_.erase(std::remove(order_.begin(), order_.end(), key(to)),
               order_.end());
  std::replace(order_.begin(), order_.end(), key(from), key(to));
  moved.name = to;
  nodes_[key(to)] = moved;
  return 0;
}

int FakeFileSystem::remove(const std::string& path) {
  if (int error = count()) return error;
  if (int error = checkParents(path)) return error;
  const Node* node = at(path);
  if (node == nullptr) return ENOENT;
  if (int error = kindError(node->kind)) return error;
  order_.erase(std::remove(order_.begin(), order_.end(), key(path)),
               order_.end());
  nodes_.erase(key(path));
  return 0;
}

}  // namespace beangen
