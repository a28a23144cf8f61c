package org.beangen.runner;

import java.io.IOException;
import java.lang.reflect.Method;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.AclEntry;
import java.nio.file.attribute.AclEntryFlag;
import java.nio.file.attribute.AclEntryPermission;
import java.nio.file.attribute.AclEntryType;
import java.nio.file.attribute.AclFileAttributeView;
import java.nio.file.attribute.PosixFileAttributes;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.UserPrincipal;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The rule of trust: beangen runs a program only from a folder that no other user can change,
 * nor any folder above it, as OpenSSH takes keys and sudo its rules: one who could would put
 * another program in its place. It holds for each entry on the way, from the root down to the
 * program: its owner is the user or an administrator (root; on Windows whoever may change the
 * system's own folder), and no other user may write it. On POSIX systems the mode tells who
 * may: others, or the group, unless it is the user's own (the group of one's id, which
 * useradd makes, and to which umask 002 gives write); a folder with the sticky bit (/tmp)
 * lets others add entries of their own only, never move one of the user's, so it may be
 * written; a link's own mode tells nothing. On Windows the access list tells it, entries for
 * the user and the administrators aside: a right to delete, to change the list or the owner,
 * to remove entries or change attributes changes an entry; a right to add files and folders
 * to a folder is like the sticky bit; no list at all lets everyone do anything. This is
 * beangen-build's rule for its record (src/file_system.h), and tests/protocol/trust.txt holds
 * both to it.
 */
final class Trust {
    private Trust() {}

    /** Windows' rights that change an entry, and those that add to it. */
    static final int CHANGE = 0x10000 | 0x40000 | 0x80000 | 0x40 | 0x100 | 0x10 | 0x10000000 | 0x40000000;

    static final int ADD = 0x2 | 0x4;

    /** One entry of a chain from the root down, and who may change it. */
    static final class Entry {
        enum Kind {
            FOLDER,
            FILE,
            LINK,
            OTHER
        }

        final Kind kind;
        final Path path;
        /** POSIX: the owner's and group's ids, the mode; their names, for what is said. */
        final long ownerId;

        final long groupId;
        final int mode;
        final String ownerName;
        final String groupName;
        /** Windows, where not null: the owner, and the access list. */
        final Object owner;

        final List<Access> access;

        private Entry(
                Kind kind,
                Path path,
                long ownerId,
                long groupId,
                int mode,
                String ownerName,
                String groupName,
                Object owner,
                List<Access> access) {
            this.kind = kind;
            this.path = path;
            this.ownerId = ownerId;
            this.groupId = groupId;
            this.mode = mode;
            this.ownerName = ownerName;
            this.groupName = groupName;
            this.owner = owner;
            this.access = access;
        }

        static Entry posix(
                Kind kind, Path path, long ownerId, long groupId, int mode, String ownerName, String groupName) {
            return new Entry(
                    kind, path, ownerId, groupId, mode, ownerName, groupName, null, Collections.<Access>emptyList());
        }

        static Entry windows(Kind kind, Path path, Object owner, List<Access> access) {
            return new Entry(kind, path, 0, 0, 0, null, null, owner, access);
        }
    }

    /** An entry of a Windows access list. */
    static final class Access {
        final boolean allows;
        final boolean inheritOnly;
        final int rights;
        final Object who;

        Access(boolean allows, boolean inheritOnly, int rights, Object who) {
            this.allows = allows;
            this.inheritOnly = inheritOnly;
            this.rights = rights;
            this.who = who;
        }
    }

    /** The user the rule is for: POSIX ids, or the Windows principals. */
    static final class User {
        final long id;
        final long groupId;
        final String name;
        final Object principal;
        final Set<Object> administrators;

        User(long id, long groupId, String name, Object principal, Set<Object> administrators) {
            this.id = id;
            this.groupId = groupId;
            this.name = name;
            this.principal = principal;
            this.administrators = administrators;
        }
    }

    /** The first entry of a chain that fails the rule, and why. */
    static final class Distrust {
        enum Reason {
            OWNER,
            WRITER
        }

        final int at;
        final Reason reason;
        /** A user id or principal; "others", "group ID", a principal, or "everyone". */
        final String who;

        final Entry entry;

        Distrust(int at, Reason reason, String who, Entry entry) {
            this.at = at;
            this.reason = reason;
            this.who = who;
            this.entry = entry;
        }

        /** Returns what another user can do there, in words, of a folder named "it". */
        String describe(User user) {
            if (entry.owner == null) {
                if (reason == Reason.OWNER) {
                    return "it belongs to " + entry.ownerName + ", not to " + user.name
                            + ", who could put another program there; beangen runs none";
                }
                if (who.equals("others")) {
                    return "others may write it, and put another program there; beangen runs"
                            + " none: chmod go-w it, or remove it";
                }
                return "its group " + entry.groupName + " may write it, and another user in"
                        + " that group put another program there; beangen runs none: chmod"
                        + " g-w it, or remove it";
            }
            if (reason == Reason.OWNER) {
                return "it belongs to " + nameOf(entry.owner) + ", not to "
                        + nameOf(user.principal)
                        + ", who could put another program there; beangen runs none";
            }
            if (who.equals("everyone")) {
                return "it has no access list (a file system without owners), so anyone could"
                        + " put another program there; beangen runs none";
            }
            return who + " may change it, and put another program there; beangen runs none";
        }
    }

    /**
     * Returns the first entry of {@code chain}, from the root down, that fails the rule for
     * {@code user}, or null where every entry holds.
     */
    static Distrust fault(User user, List<Entry> chain) {
        for (int at = 0; at < chain.size(); at++) {
            Entry entry = chain.get(at);
            boolean folder = entry.kind == Entry.Kind.FOLDER;
            if (entry.owner == null) {
                if (entry.ownerId != user.id && entry.ownerId != 0) {
                    return new Distrust(at, Distrust.Reason.OWNER, Long.toString(entry.ownerId), entry);
                }
                if (entry.kind == Entry.Kind.LINK) {
                    continue;
                }
                boolean others = (entry.mode & 02) != 0;
                boolean ownGroup = entry.groupId == user.groupId && user.groupId == user.id;
                boolean group = (entry.mode & 020) != 0 && !ownGroup;
                boolean sticky = folder && (entry.mode & 01000) != 0;
                if ((others || group) && !sticky) {
                    return new Distrust(
                            at, Distrust.Reason.WRITER, others ? "others" : "group " + entry.groupId, entry);
                }
                continue;
            }
            if (!trusted(user, entry.owner)) {
                return new Distrust(at, Distrust.Reason.OWNER, nameOf(entry.owner), entry);
            }
            if (entry.access.isEmpty()) {
                return new Distrust(at, Distrust.Reason.WRITER, "everyone", entry);
            }
            for (Access access : entry.access) {
                if (!access.allows || access.inheritOnly || trusted(user, access.who)) {
                    continue;
                }
                if ((access.rights & CHANGE) != 0 || (!folder && (access.rights & ADD) != 0)) {
                    return new Distrust(at, Distrust.Reason.WRITER, nameOf(access.who), entry);
                }
            }
        }
        return null;
    }

    private static boolean trusted(User user, Object principal) {
        return principal.equals(user.principal) || user.administrators.contains(principal);
    }

    private static String nameOf(Object principal) {
        return principal instanceof UserPrincipal ? ((UserPrincipal) principal).getName() : String.valueOf(principal);
    }

    /**
     * Returns each entry from the root down to {@code real}, a path without links, each looked
     * at without following one, after the one above it: a folder that no other user can change
     * keeps the one below it in place, so the chain seen is the chain that is.
     */
    static List<Entry> chainOf(Path real, boolean windows) throws IOException {
        List<Entry> chain = new ArrayList<>();
        Path at = real.getRoot();
        chain.add(entryOf(at, windows));
        for (Path name : real) {
            at = at.resolve(name);
            chain.add(entryOf(at, windows));
        }
        return chain;
    }

    private static Entry entryOf(Path at, boolean windows) throws IOException {
        Entry.Kind kind = Files.isSymbolicLink(at)
                ? Entry.Kind.LINK
                : Files.isDirectory(at, LinkOption.NOFOLLOW_LINKS)
                        ? Entry.Kind.FOLDER
                        : Files.isRegularFile(at, LinkOption.NOFOLLOW_LINKS) ? Entry.Kind.FILE : Entry.Kind.OTHER;
        if (windows) {
            AclFileAttributeView view =
                    Files.getFileAttributeView(at, AclFileAttributeView.class, LinkOption.NOFOLLOW_LINKS);
            if (view == null || !Files.getFileStore(at).supportsFileAttributeView("acl")) {
                // No owners and no access lists (FAT): anyone may change it.
                return Entry.windows(kind, at, running(true).principal, Collections.<Access>emptyList());
            }
            return Entry.windows(kind, at, view.getOwner(), accessOf(view.getAcl()));
        }
        try {
            Map<String, Object> unix =
                    Files.readAttributes(at, "unix:uid,gid,mode,owner,group", LinkOption.NOFOLLOW_LINKS);
            return Entry.posix(
                    kind,
                    at,
                    ((Number) unix.get("uid")).longValue(),
                    ((Number) unix.get("gid")).longValue(),
                    ((Number) unix.get("mode")).intValue() & 07777,
                    ((UserPrincipal) unix.get("owner")).getName(),
                    ((UserPrincipal) unix.get("group")).getName());
        } catch (UnsupportedOperationException | IllegalArgumentException e) {
            // No ids, and no sticky bit, where the system tells no "unix" attributes: the
            // owner by name, the group never the user's own.
            PosixFileAttributes posix = Files.readAttributes(at, PosixFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
            User user = running(false);
            String owner = posix.owner().getName();
            long ownerId = owner.equals(user.name) ? user.id : owner.equals("root") ? 0 : -1;
            int mode = 0;
            for (PosixFilePermission permission : posix.permissions()) {
                mode |= 0400 >> permission.ordinal();
            }
            return Entry.posix(kind, at, ownerId, -1, mode, owner, posix.group().getName());
        }
    }

    /** Returns Java's access list as the rule takes it, its rights as Windows' bits. */
    static List<Access> accessOf(List<AclEntry> list) {
        List<Access> access = new ArrayList<>();
        for (AclEntry entry : list) {
            int rights = 0;
            for (AclEntryPermission permission : entry.permissions()) {
                rights |= rightOf(permission);
            }
            access.add(new Access(
                    entry.type() == AclEntryType.ALLOW,
                    entry.flags().contains(AclEntryFlag.INHERIT_ONLY),
                    rights,
                    entry.principal()));
        }
        return access;
    }

    /** Returns Windows' bit for {@code permission}. */
    static int rightOf(AclEntryPermission permission) {
        switch (permission) {
            case READ_DATA:
                return 0x1;
            case WRITE_DATA:
                return 0x2;
            case APPEND_DATA:
                return 0x4;
            case READ_NAMED_ATTRS:
                return 0x8;
            case WRITE_NAMED_ATTRS:
                return 0x10;
            case EXECUTE:
                return 0x20;
            case DELETE_CHILD:
                return 0x40;
            case READ_ATTRIBUTES:
                return 0x80;
            case WRITE_ATTRIBUTES:
                return 0x100;
            case DELETE:
                return 0x10000;
            case READ_ACL:
                return 0x20000;
            case WRITE_ACL:
                return 0x40000;
            case WRITE_OWNER:
                return 0x80000;
            case SYNCHRONIZE:
                return 0x100000;
            default:
                return CHANGE;
        }
    }

    private static User running;

    /**
     * Returns the user this process runs as: its ids and name on POSIX systems; on Windows its
     * principal, and as administrators the owner of the system's folder and those who may
     * change it, who could change the machine's every program.
     */
    static synchronized User running(boolean windows) throws IOException {
        if (running == null) {
            running = windows ? windowsUser() : posixUser();
        }
        return running;
    }

    private static User posixUser() throws IOException {
        long id = -1;
        long groupId = -1;
        try {
            Class<?> unix = Class.forName("com.sun.security.auth.module.UnixSystem");
            Object system = unix.getConstructor().newInstance();
            id = ((Number) unix.getMethod("getUid").invoke(system)).longValue();
            groupId = ((Number) unix.getMethod("getGid").invoke(system)).longValue();
        } catch (ReflectiveOperationException | LinkageError | RuntimeException e) {
            // Another JVM: the owner of a file made here is the user; the group unknown.
        }
        Path probe = Files.createTempFile("beangen-owner", ".probe");
        try {
            PosixFileAttributes made = Files.readAttributes(probe, PosixFileAttributes.class);
            if (id < 0) {
                try {
                    id = ((Number) Files.getAttribute(probe, "unix:uid")).longValue();
                } catch (UnsupportedOperationException | IllegalArgumentException e) {
                    id = -2;
                }
            }
            return new User(id, groupId, made.owner().getName(), made.owner(), Collections.emptySet());
        } finally {
            Files.deleteIfExists(probe);
        }
    }

    private static User windowsUser() throws IOException {
        String name = System.getProperty("user.name");
        try {
            Class<?> nt = Class.forName("com.sun.security.auth.module.NTSystem");
            Object system = nt.getConstructor().newInstance();
            Method domain = nt.getMethod("getDomain");
            Method user = nt.getMethod("getName");
            name = domain.invoke(system) + "\\" + user.invoke(system);
        } catch (ReflectiveOperationException | LinkageError | RuntimeException e) {
            // Another JVM: the account by its name alone.
        }
        UserPrincipal principal =
                FileSystems.getDefault().getUserPrincipalLookupService().lookupPrincipalByName(name);
        Set<Object> administrators = new HashSet<>();
        String root = System.getenv("SystemRoot");
        if (root != null && !root.isEmpty()) {
            AclFileAttributeView view = Files.getFileAttributeView(Paths.get(root), AclFileAttributeView.class);
            if (view != null) {
                administrators.add(view.getOwner());
                for (Access access : accessOf(view.getAcl())) {
                    if (access.allows && !access.inheritOnly && (access.rights & (CHANGE | ADD)) != 0) {
                        administrators.add(access.who);
                    }
                }
            }
        }
        return new User(-1, -1, name, principal, administrators);
    }
}
