package org.beangen.runner;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.AclEntry;
import java.nio.file.attribute.AclEntryFlag;
import java.nio.file.attribute.AclEntryPermission;
import java.nio.file.attribute.AclEntryType;
import java.nio.file.attribute.UserPrincipal;
import java.util.ArrayList;
import java.util.EnumSet;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import org.junit.Test;

/**
 * The rule of trust on the cases of tests/protocol/trust.txt, which beangen-build's own tests
 * judge too: the POSIX cases as the system's attributes give them, the Windows cases as Java's
 * access lists (AclFileAttributeView) give them, since no Windows runs these tests.
 */
public class TrustTest {
    /** A principal known by its SID alone, as the table names them. */
    private static final class Principal implements UserPrincipal {
        private final String sid;

        Principal(String sid) {
            this.sid = sid;
        }

        @Override
        public String getName() {
            return sid;
        }

        @Override
        public boolean equals(Object other) {
            return other instanceof Principal && ((Principal) other).sid.equals(sid);
        }

        @Override
        public int hashCode() {
            return sid.hashCode();
        }
    }

    /** A case of the table: who runs, the chain, the verdict as the table writes it. */
    private static final class Case {
        final String name;
        Trust.User user;
        final List<Trust.Entry> chain = new ArrayList<>();
        String verdict;

        Case(String name) {
            this.name = name;
        }
    }

    private static String table() throws IOException {
        try (InputStream in = TrustTest.class.getResourceAsStream("trust.txt")) {
            assertNotNull("trust.txt is among the test's resources", in);
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            byte[] buffer = new byte[8192];
            for (int n; (n = in.read(buffer)) > 0; ) {
                bytes.write(buffer, 0, n);
            }
            return new String(bytes.toByteArray(), StandardCharsets.UTF_8);
        }
    }

    private static Trust.Entry.Kind kindOf(String word) {
        return Trust.Entry.Kind.valueOf(word.toUpperCase(java.util.Locale.ROOT));
    }

    /** Returns the permissions of Java's access list entry for Windows' bits {@code mask}. */
    private static Set<AclEntryPermission> permissionsOf(int mask) {
        Set<AclEntryPermission> permissions = EnumSet.noneOf(AclEntryPermission.class);
        for (AclEntryPermission permission : AclEntryPermission.values()) {
            if ((mask & Trust.rightOf(permission)) != 0) {
                permissions.add(permission);
            }
        }
        return permissions;
    }

    /** Returns the entry that the table writes as allow|deny[/inherit-only]:MASK:SID. */
    private static AclEntry aclEntryOf(String word) {
        String[] parts = word.split(":");
        AclEntry.Builder entry = AclEntry.newBuilder()
                .setType(parts[0].startsWith("allow") ? AclEntryType.ALLOW : AclEntryType.DENY)
                .setPrincipal(new Principal(parts[2]))
                .setPermissions(permissionsOf(Integer.parseInt(parts[1], 16)));
        if (parts[0].endsWith("/inherit-only")) {
            entry.setFlags(AclEntryFlag.INHERIT_ONLY, AclEntryFlag.DIRECTORY_INHERIT);
        }
        return entry.build();
    }

    private static List<Case> cases() throws IOException {
        List<Case> cases = new ArrayList<>();
        for (String line : table().split("\n")) {
            if (line.isEmpty() || line.startsWith("#")) {
                continue;
            }
            if (line.startsWith("== ")) {
                cases.add(new Case(line.substring(3)));
                continue;
            }
            Case one = cases.get(cases.size() - 1);
            String[] words = line.split(" ");
            Path path = Paths.get(words.length > 2 ? words[2] : "/");
            switch (words[0]) {
                case "posix-user":
                    one.user = new Trust.User(
                            Long.parseLong(words[1]), Long.parseLong(words[2]), "me", null, new HashSet<Object>());
                    break;
                case "windows-user": {
                    Set<Object> administrators = new HashSet<>();
                    for (int i = 2; i < words.length; i++) {
                        administrators.add(new Principal(words[i]));
                    }
                    one.user = new Trust.User(-1, -1, "me", new Principal(words[1]), administrators);
                    break;
                }
                case "posix":
                    one.chain.add(Trust.Entry.posix(
                            kindOf(words[1]),
                            path,
                            Long.parseLong(words[3]),
                            Long.parseLong(words[4]),
                            Integer.parseInt(words[5], 8),
                            "u" + words[3],
                            "g" + words[4]));
                    break;
                case "windows": {
                    List<AclEntry> acl = new ArrayList<>();
                    for (int i = 4; i < words.length; i++) {
                        acl.add(aclEntryOf(words[i]));
                    }
                    one.chain.add(
                            Trust.Entry.windows(kindOf(words[1]), path, new Principal(words[3]), Trust.accessOf(acl)));
                    break;
                }
                default:
                    one.verdict = line;
            }
        }
        return cases;
    }

    private static String verdictOf(Trust.Distrust distrust) {
        if (distrust == null) {
            return "trusted";
        }
        return "untrusted " + distrust.at + " "
                + (distrust.reason == Trust.Distrust.Reason.OWNER ? "owner" : "writer") + " "
                + distrust.who;
    }

    @Test
    public void judgesEachChainOfTheSharedTable() throws IOException {
        List<Case> cases = cases();
        assertTrue(cases.size() >= 30);
        int posix = 0;
        int windows = 0;
        for (Case one : cases) {
            assertNotNull(one.name, one.user);
            assertFalse(one.name, one.chain.isEmpty());
            assertNotNull(one.name, one.verdict);
            Trust.Distrust distrust = Trust.fault(one.user, one.chain);
            assertEquals(one.name, one.verdict, verdictOf(distrust));
            if (distrust != null) {
                assertEquals(one.name, one.chain.get(distrust.at), distrust.entry);
            }
            if (one.chain.get(0).owner == null) {
                posix++;
            } else {
                windows++;
            }
        }
        assertTrue(posix >= 15);
        assertTrue(windows >= 10);
    }

    @Test
    public void javasAccessListsCarryWindowsBits() {
        // Each right of Java's list is one of Windows' bits, and every bit is one of them.
        int all = 0;
        for (AclEntryPermission permission : AclEntryPermission.values()) {
            int bit = Trust.rightOf(permission);
            assertEquals(permission.toString(), 1, Integer.bitCount(bit));
            all |= bit;
        }
        assertEquals(0x1f01ff, all);
        List<AclEntry> acl = new ArrayList<>();
        acl.add(aclEntryOf("allow/inherit-only:1301bf:S-1-5-11"));
        acl.add(aclEntryOf("deny:40000:S-1-1-0"));
        List<Trust.Access> access = Trust.accessOf(acl);
        assertTrue(access.get(0).allows);
        assertTrue(access.get(0).inheritOnly);
        assertEquals(0x1301bf, access.get(0).rights);
        assertFalse(access.get(1).allows);
        assertFalse(access.get(1).inheritOnly);
        assertEquals(new Principal("S-1-1-0"), access.get(1).who);
    }

    @Test
    public void saysWhoMayChangeIt() {
        Trust.User me = new Trust.User(1000, 1000, "me", null, new HashSet<Object>());
        List<Trust.Entry> chain = new ArrayList<>();
        chain.add(Trust.Entry.posix(Trust.Entry.Kind.FOLDER, Paths.get("/"), 0, 0, 0755, "root", "root"));
        chain.add(Trust.Entry.posix(Trust.Entry.Kind.FOLDER, Paths.get("/c"), 1000, 100, 0775, "me", "users"));
        assertEquals(
                "its group users may write it, and another user in that group put"
                        + " another program there; beangen runs none: chmod g-w it, or remove it",
                Trust.fault(me, chain).describe(me));
        chain.set(1, Trust.Entry.posix(Trust.Entry.Kind.FOLDER, Paths.get("/c"), 1001, 1001, 0700, "them", "them"));
        assertEquals(
                "it belongs to them, not to me, who could put another program there;" + " beangen runs none",
                Trust.fault(me, chain).describe(me));
        Trust.User windows = new Trust.User(-1, -1, "me", new Principal("S-1-5-21-1"), new HashSet<Object>());
        List<Trust.Entry> bare = new ArrayList<>();
        bare.add(Trust.Entry.windows(
                Trust.Entry.Kind.FOLDER, Paths.get("/"), new Principal("S-1-5-21-1"), new ArrayList<Trust.Access>()));
        assertEquals(
                "it has no access list (a file system without owners), so anyone could"
                        + " put another program there; beangen runs none",
                Trust.fault(windows, bare).describe(windows));
    }
}
