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
  ~FakeFolder() override {
    if (holds_lock_) files_.locked_ = false;
  }

  int list(const std::string& path,
           std::vector<FolderEntry>* entries) override {
    if (int error = files_.count("list " + path)) return error;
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
    if (int error = files_.count("lock " + name)) return error;
    std::string path;
    if (int error = reach(name, &path)) return error;
    const Node* node = files_.at(path);
    if (node == nullptr) {
      files_.put(path, "");
      ++files_.changes_;
    } else if (int error = kindError(node->kind)) {
      return error;
    }
    // Another lock of the process's own would wait for ever.
    if (files_.locked_) return EDEADLK;
    files_.locked_ = holds_lock_ = true;
    ++files_.locks_;
    return 0;
  }

  int read(const std::string& path, uint64_t most, ByteSink* into) override {
    if (int error = files_.count("read " + path)) return error;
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
    if (int error = files_.count("makeFolder " + path)) return error;
    if (open_.count(path) != 0) return 0;
    std::string full;
    if (int error = reach(path, &full)) return error;
    const Node* node = files_.at(full);
    if (node == nullptr) {
      files_.nodes_[files_.key(full)] =
          Node{Kind::kFolder, "", full, false, 0, files_.next_id_++};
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
    int injected = files_.count("create " + path);
    if (injected != 0 && files_.calls_ != files_.fail_call_) return injected;
    std::string full;
    if (int error = reach(path, &full)) return error;
    if (files_.at(full) != nullptr) return EEXIST;
    // A write that fails midway leaves part of the file.
    ++files_.changes_;
    std::string name = files_.key(full);
    files_.order_.push_back(name);
    files_.nodes_[name] = Node{
        Kind::kFile,
        std::string(injected == 0 ? bytes : bytes.substr(0, bytes.size() / 2)),
        full,
        false,
        0,
        files_.next_id_++};
    return injected;
  }

  int rename(const std::string& from, const std::string& to,
             Move how) override {
    static const char* const kHow[] = {"rename ", "rename-noreplace ",
                                       "rename-exchange "};
    if (int error =
            files_.count(kHow[static_cast<size_t>(how)] + from + " " + to)) {
      return error;
    }
    if (int lacking = files_.lacks_[static_cast<size_t>(how)]) return lacking;
    std::string source_path, target_path;
    if (int error = reach(from, &source_path)) return error;
    if (int error = reach(to, &target_path)) return error;
    const Node* source = files_.at(source_path);
    if (source == nullptr) return ENOENT;
    const Node* target = files_.at(target_path);
    std::string from_key = files_.key(source_path);
    std::string to_key = files_.key(target_path);
    std::vector<std::string>& order = files_.order_;
    if (how == Move::kExchange) {
      if (target == nullptr) return ENOENT;
      if (from_key == to_key) return 0;
      Node first = *source, second = *target;
      first.name = target_path;
      second.name = source_path;
      files_.nodes_[to_key] = first;
      files_.nodes_[from_key] = second;
      ++files_.changes_;
      return 0;
    }
    if (target != nullptr && from_key != to_key) {
      if (how == Move::kNoReplace) return EEXIST;
      if (target->kind == Kind::kFolder) return EISDIR;
    }
    Node moved = *source;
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

  int link(const std::string& from, const std::string& to) override {
    if (int error = files_.count("link " + from + " " + to)) return error;
    if (files_.link_error_ != 0) return files_.link_error_;
    std::string source_path, target_path;
    if (int error = reach(from, &source_path)) return error;
    if (int error = reach(to, &target_path)) return error;
    const Node* source = files_.at(source_path);
    if (source == nullptr) return ENOENT;
    if (files_.at(target_path) != nullptr) return EEXIST;
    if (source->kind != Kind::kFile) return EPERM;
    Node linked = *source;
    linked.name = target_path;
    std::string name = files_.key(target_path);
    files_.nodes_[name] = linked;
    files_.order_.push_back(name);
    ++files_.changes_;
    return 0;
  }

  int remove(const std::string& path) override {
    if (int error = files_.count("remove " + path)) return error;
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

  void flush(const std::vector<std::string>& paths,
             std::vector<int>* errors) override {
    std::string what = "flush";
    for (const std::string& path : paths) what += " " + path;
    int injected = files_.count(what);
    errors->assign(paths.size(), injected);
    if (injected != 0) return;
    for (size_t i = 0; i < paths.size(); ++i) {
      std::string full;
      if (int error = reach(paths[i], &full)) {
        (*errors)[i] = error;
        continue;
      }
      const Node* node = files_.at(full);
      if (node == nullptr) {
        (*errors)[i] = ENOENT;
      } else if (int error = kindError(node->kind)) {
        (*errors)[i] = error;
      } else {
        files_.synced_[node->id] = node->bytes;
      }
    }
  }

  int flushFolder(const std::string& path) override {
    if (int error = files_.count("flushFolder " + path)) return error;
    uint64_t id;
    if (int error = reachFolder(path, &id)) return error;
    std::string folder = files_.key(files_.pathOf(id));
    auto below = [&](const std::string& key) {
      return parentOf(key) == folder && key != folder;
    };
    for (auto it = files_.lasting_.begin(); it != files_.lasting_.end();) {
      it = below(it->first) ? files_.lasting_.erase(it) : std::next(it);
    }
    for (const auto& [key, node] : files_.nodes_) {
      if (below(key)) files_.lasting_[key] = node;
    }
    return 0;
  }

  int describe(const std::string& name, TrustUser* user,
               std::vector<ChainEntry>* chain) override {
    if (int error = files_.count("describe " + name)) return error;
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

  int realPath(std::string* path) override {
    if (int error = files_.count("realPath")) return error;
    std::string full = files_.pathOf(open_[""]);
    if (full.empty()) return kMoved;
    *path = "/" + full;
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
  bool holds_lock_ = false;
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
  lasting_[name] = nodes_[name];
  synced_[nodes_[name].id] = bytes;
}

void FakeFileSystem::crash(bool keep_names) {
  if (!keep_names) {
    // What no folder entry reaches is lost with it.
    nodes_.clear();
    for (const auto& [name, node] : lasting_) {
      std::string parent = parentOf(name);
      if (parent.empty() ||
          (nodes_.count(parent) != 0 && nodes_[parent].kind == Kind::kFolder)) {
        nodes_[name] = node;
      }
    }
  }
  std::vector<std::string> order;
  for (const std::string& name : order_) {
    if (nodes_.count(name) != 0 &&
        std::find(order.begin(), order.end(), name) == order.end()) {
      order.push_back(name);
    }
  }
  for (auto& [name, node] : nodes_) {
    if (node.kind == Kind::kFolder) continue;
    if (std::find(order.begin(), order.end(), name) == order.end()) {
      order.push_back(name);
    }
    if (node.kind != Kind::kFile) continue;
    auto synced = synced_.find(node.id);
    node.bytes = synced == synced_.end() ? std::string() : synced->second;
    node.more = 0;
  }
  order_ = order;
  lasting_ = nodes_;
  for (const auto& [name, node] : nodes_) synced_[node.id] = node.bytes;
  locked_ = false;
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

int FakeFileSystem::count(std::string what) {
  if (change_ && calls_ == change_call_) {
    std::function<void()> change = std::move(change_);
    change_ = nullptr;
    change();
  }
  ++calls_;
  log_.push_back(std::move(what));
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
  if (int error = count("listFolder " + path)) return error;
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
  if (int error = count("readFile " + path)) return error;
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
  if (int error = count("openFolder " + path)) return error;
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
