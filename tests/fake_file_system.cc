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

// Returns `name` in the folder `folder`.
std::string join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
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

// An open folder: the folders below it that calls reached stay open, each
// by its node, wherever it moves.
class FakeFileSystem::FakeFolder : public Folder {
 public:
  FakeFolder(FakeFileSystem& files, uint64_t root) : files_(files) {
    open_[""] = root;
  }

  int list(const std::string& path,
           std::vector<FolderEntry>* entries) override {
    if (int error = files_.count()) return error;
    uint64_t id;
    if (int error = reachFolder(path, &id)) return error;
    std::string folder = files_.key(files_.pathOf(id));
    for (const auto& [key, node] : files_.nodes_) {
      if (parentOf(key) != folder || key == folder) continue;
      FolderEntry entry;
      entry.name = node.name.substr(node.name.rfind('/') + 1);
      entry.kind = node.kind == Kind::kFile     ? FolderEntry::Kind::kFile
                   : node.kind == Kind::kFolder ? FolderEntry::Kind::kFolder
                                                : FolderEntry::Kind::kOther;
      entries->push_back(entry);
    }
    return 0;
  }

  int lock(const std::string& name) override {
    if (int error = files_.count()) return error;
    std::string path;
    if (int error = reach(name, &path)) return error;
    const Node* node = files_.at(path);
    if (node == nullptr) {
      files_.put(path, "");
      ++files_.changes_;
    } else if (int error = kindError(node->kind)) {
      return error;
    }
    files_.locked_ = true;
    return 0;
  }

  int read(const std::string& path, uint64_t most, ByteSink* into) override {
    if (int error = files_.count()) return error;
    std::string full;
    if (int error = reach(path, &full)) return error;
    const Node* node = files_.at(full);
    if (node == nullptr) return ENOENT;
    if (int error = kindError(node->kind)) return error;
    if (node->unreadable) return EACCES;
    if (node->bytes.size() + node->more > most) return kTooLarge;
    return node->bytes.empty()
               ? 0
               : writeAll(*into, node->bytes.data(), node->bytes.size());
  }

  int makeFolder(const std::string& path) override {
    if (int error = files_.count()) return error;
    if (open_.count(path) != 0) return 0;
    std::string full;
    if (int error = reach(path, &full)) return error;
    const Node* node = files_.at(full);
    if (node == nullptr) {
      files_.put(full, "", Kind::kFolder);
      ++files_.changes_;
      node = files_.at(full);
    } else if (node->kind == Kind::kLink) {
      return kIsLink;
    } else if (node->kind != Kind::kFolder) {
      return ENOTDIR;
    }
    open_[path] = node->id;
    return 0;
  }

  int create(const std::string& path, std::string_view bytes) override {
    int injected = files_.count();
    if (injected != 0 && files_.calls_ != files_.fail_call_) return injected;
    std::string full;
    if (int error = reach(path, &full)) return error;
    if (files_.at(full) != nullptr) return EEXIST;
    // A write that fails midway leaves part of the file.
    ++files_.changes_;
    files_.put(
        full,
        std::string(injected == 0 ? bytes : bytes.substr(0, bytes.size() / 2)));
    return injected;
  }

  int rename(const std::string& from, const std::string& to,
             bool replace) override {
    if (int error = files_.count()) return error;
    std::string source_path, target_path;
    if (int error = reach(from, &source_path)) return error;
    if (int error = reach(to, &target_path)) return error;
    const Node* source = files_.at(source_path);
    if (source == nullptr) return ENOENT;
    const Node* target = files_.at(target_path);
    if (target != nullptr) {
      if (!replace) return EEXIST;
      if (target->kind == Kind::kFolder) return EISDIR;
    }
    Node moved = *source;
    std::string from_key = files_.key(source_path);
    std::string to_key = files_.key(target_path);
    std::vector<std::string>& order = files_.order_;
    files_.nodes_.erase(from_key);
    if (from_key != to_key) {
      order.erase(std::remove(order.begin(), order.end(), to_key), order.end());
      std::replace(order.begin(), order.end(), from_key, to_key);
    }
    moved.name = target_path;
    files_.nodes_[to_key] = moved;
    ++files_.changes_;
    return 0;
  }

  int remove(const std::string& path) override {
    if (int error = files_.count()) return error;
    std::string full;
    if (int error = reach(path, &full)) return error;
    const Node* node = files_.at(full);
    if (node == nullptr) return ENOENT;
    if (int error = kindError(node->kind)) return error;
    std::string gone = files_.key(full);
    std::vector<std::string>& order = files_.order_;
    order.erase(std::remove(order.begin(), order.end(), gone), order.end());
    files_.nodes_.erase(gone);
    ++files_.changes_;
    return 0;
  }

  int describe(const std::string& name, TrustUser* user,
               std::vector<ChainEntry>* chain) override {
    if (int error = files_.count()) return error;
    *user = TrustUser{kUser, kUser, std::string(), {}};
    *chain = files_.above_;
    std::string folder = files_.pathOf(open_[""]);
    if (folder.empty()) return kMoved;
    for (size_t slash = 0; slash != std::string::npos;) {
      slash = folder.find('/', slash + 1);
      files_.describeNode(folder.substr(0, slash), chain);
    }
    if (!name.empty() && files_.at(join(folder, name)) != nullptr) {
      files_.describeNode(join(folder, name), chain);
    }
    return 0;
  }

 private:
  // Puts the node of the open folder `path` below this one in `*id`,
  // reaching each folder on the way that is not open yet.
  int reachFolder(const std::string& path, uint64_t* id) {
    auto known = open_.find(path);
    if (known != open_.end()) {
      if (files_.pathOf(known->second).empty()) return ENOENT;  // removed
      *id = known->second;
      return 0;
    }
    std::string full;
    if (int error = reach(path, &full)) return error;
    const Node* node = files_.at(full);
    if (node == nullptr) return ENOENT;
    if (node->kind == Kind::kLink) return kIsLink;
    if (node->kind != Kind::kFolder) return ENOTDIR;
    open_[path] = node->id;
    *id = node->id;
    return 0;
  }

  // Puts the full path of `path`, below this folder, in `*full`, through
  // the open folder that holds it.
  int reach(const std::string& path, std::string* full) {
    size_t slash = path.rfind('/');
    uint64_t folder;
    std::string parent =
        slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (int error = reachFolder(parent, &folder)) return error;
    *full = join(files_.pathOf(folder),
                 slash == std::string::npos ? path : path.substr(slash + 1));
    return 0;
  }

  FakeFileSystem& files_;
  std::map<std::string, uint64_t> open_;  // by path below this folder
};

FakeFileSystem::FakeFileSystem(bool ignores_case)
    : ignores_case_(ignores_case) {
  ChainEntry root;
  root.path = "/";
  root.mode = 0755;
  above_.push_back(root);
}

void FakeFileSystem::put(const std::string& path, const std::string& bytes,
                         Kind kind) {
  std::string parent = parentOf(path);
  if (!parent.empty() && at(parent) == nullptr) put(parent, "", Kind::kFolder);
  std::string name = key(path);
  if (nodes_.count(name) == 0 && kind != Kind::kFolder) {
    order_.push_back(name);
  }
  Node node;
  node.kind = kind;
  node.bytes = bytes;
  node.name = path;
  node.id = next_id_++;
  nodes_[name] = node;
}

void FakeFileSystem::own(const std::string& path, uint64_t owner_id,
                         uint32_t mode, uint64_t group_id) {
  Node* node = at(path);
  node->owner_id = owner_id;
  node->group_id = group_id;
  node->mode = mode;
}

void FakeFileSystem::describeNode(const std::string& path,
                                  std::vector<ChainEntry>* chain) const {
  const Node* node = at(path);
  ChainEntry entry;
  entry.kind = node->kind == Kind::kFolder ? ChainEntry::Kind::kFolder
               : node->kind == Kind::kFile ? ChainEntry::Kind::kFile
               : node->kind == Kind::kLink ? ChainEntry::Kind::kLink
                                           : ChainEntry::Kind::kOther;
  entry.path = "/" + node->name;
  entry.owner_id = node->owner_id;
  entry.group_id = node->group_id;
  entry.mode = node->mode != 0               ? node->mode
               : node->kind == Kind::kFolder ? 0755u
                                             : 0644u;
  chain->push_back(entry);
}

void FakeFileSystem::addAlias(const std::string& alias,
                              const std::string& path) {
  Node node = *at(path);
  node.name = alias;
  nodes_[key(alias)] = node;
}

void FakeFileSystem::move(const std::string& from, const std::string& to) {
  std::string from_key = key(from), to_key = key(to);
  std::map<std::string, Node> moved;
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    const std::string& name = it->first;
    if (name == from_key ||
        name.compare(0, from_key.size() + 1, from_key + "/") == 0) {
      Node node = it->second;
      std::string rest = name.substr(from_key.size());
      node.name = to + node.name.substr(from.size());
      moved[to_key + rest] = node;
      std::replace(order_.begin(), order_.end(), name, to_key + rest);
      it = nodes_.erase(it);
    } else {
      ++it;
    }
  }
  nodes_.insert(moved.begin(), moved.end());
}

FakeFileSystem::Node* FakeFileSystem::at(const std::string& path) {
  auto found = nodes_.find(key(path));
  return found == nodes_.end() ? nullptr : &found->second;
}

const FakeFileSystem::Node* FakeFileSystem::at(const std::string& path) const {
  auto found = nodes_.find(key(path));
  return found == nodes_.end() ? nullptr : &found->second;
}

std::vector<std::string> FakeFileSystem::files(
    const std::string& folder) const {
  std::string prefix = key(folder) + "/";
  std::vector<std::string> paths;
  for (const std::string& name : order_) {
    auto found = nodes_.find(name);
    if (found == nodes_.end() || name.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    paths.push_back(found->second.name.substr(prefix.size()));
  }
  return paths;
}

int FakeFileSystem::count() {
  if (change_ && calls_ == change_call_) {
    std::function<void()> change = std::move(change_);
    change_ = nullptr;
    change();
  }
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

std::string FakeFileSystem::pathOf(uint64_t id) const {
  for (const auto& [name, node] : nodes_) {
    if (node.id == id && node.kind == Kind::kFolder) return node.name;
  }
  return std::string();
}

const FakeFileSystem::Node* FakeFileSystem::follow(const std::string& path,
                                                   std::string* reached) const {
  std::string rest = path;
  std::string at_path;
  for (int links = 0; links < 40;) {
    size_t slash = rest.find('/');
    std::string part = rest.substr(0, slash);
    rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    if (part == "." && !rest.empty()) continue;
    at_path = join(at_path, part);
    const Node* node = at(at_path);
    if (node == nullptr) return nullptr;
    if (node->kind == Kind::kLink) {
      ++links;
      rest = rest.empty() ? node->bytes : node->bytes + "/" + rest;
      at_path.clear();
      continue;
    }
    if (rest.empty()) {
      *reached = at_path;
      return node;
    }
  }
  return nullptr;
}

int FakeFileSystem::listFolder(const std::string& path, FileId* id,
                               std::vector<FolderEntry>* entries) {
  if (int error = count()) return error;
  std::string folder;
  const Node* node = follow(path, &folder);
  if (node == nullptr) return ENOENT;
  if (node->kind != Kind::kFolder) return ENOTDIR;
  *id = FileId{1, node->id};
  std::string folder_key = key(folder);
  for (const auto& [name, child] : nodes_) {
    if (parentOf(name) != folder_key || name == folder_key) continue;
    FolderEntry entry;
    entry.name = child.name.substr(child.name.rfind('/') + 1);
    std::string target;
    const Node* followed = follow(child.name, &target);
    if (followed != nullptr && followed->kind == Kind::kFile) {
      entry.kind = FolderEntry::Kind::kFile;
    } else if (followed != nullptr && followed->kind == Kind::kFolder) {
      entry.kind = FolderEntry::Kind::kFolder;
      entry.id = FileId{1, followed->id};
    }
    entries->push_back(entry);
  }
  return 0;
}

int FakeFileSystem::readFile(const std::string& path, uint64_t most,
                             ByteSink* into, FileId* id) {
  if (int error = count()) return error;
  std::string reached;
  const Node* node = follow(path, &reached);
  if (node == nullptr) return ENOENT;
  if (int error = kindError(node->kind)) return error;
  if (node->unreadable) return EACCES;
  if (node->bytes.size() + node->more > most) return kTooLarge;
  *id = FileId{1, node->id};
  return node->bytes.empty()
             ? 0
             : writeAll(*into, node->bytes.data(), node->bytes.size());
}

int FakeFileSystem::openFolder(const std::string& path,
                               std::unique_ptr<Folder>* folder) {
  if (int error = count()) return error;
  std::string reached;
  const Node* node = follow(path, &reached);
  if (node == nullptr) {
    // Made with its parents, where a file on the way does not stop it.
    std::string made;
    for (size_t slash = 0; slash != std::string::npos;) {
      slash = path.find('/', slash + 1);
      made = path.substr(0, slash);
      const Node* on_way = follow(made, &reached);
      if (on_way == nullptr) {
        put(made, "", Kind::kFolder);
      } else if (on_way->kind != Kind::kFolder) {
        return ENOTDIR;
      }
    }
    node = follow(path, &reached);
  }
  if (node->kind != Kind::kFolder) return ENOTDIR;
  *folder = std::make_unique<FakeFolder>(*this, node->id);
  return 0;
}

}  // namespace beangen
