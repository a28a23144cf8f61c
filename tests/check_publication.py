#!/usr/bin/env python3
"""Checks the target publication of a build whose plugins' repository is
built: without the publisher's settings it names each one missing and makes
nothing; with them, and a throwaway gpg key made here, what it makes meets
the published requirements of Maven Central's Publisher Portal and of the
Gradle Plugin Portal, item by item (CHECKLIST below), every signature
verified by gpg.

    check_publication.py BUILD_DIR
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

# The requirements, as Central's "Requirements" page and the Plugin Portal's
# publishing page state them; each check below names the one it holds.
CHECKLIST = {
    "coordinates": "each pom's groupId, artifactId and version, a release (no -SNAPSHOT), at"
                   " the path groupId/artifactId/version/artifactId-version[-classifier].ext",
    "metadata": "each pom's name, description, url, licenses (a license's name and url),"
                " developers (a developer's name and email) and scm (url, connection)",
    "sources-javadoc": "beside each jar, its -sources.jar (.java files) and -javadoc.jar"
                       " (index.html)",
    "signatures": "a detached ASCII-armoured signature (.asc) of each file, by the key",
    "checksums": ".md5 and .sha1 of each file, which Central requires, and .sha256 and"
                 " .sha512, which it takes; none of a signature",
    "bundle": "one zip of the files in the repository's layout from its root, every file"
              " of it and nothing else",
    "marker": "the Gradle plugin's marker, org.beangen.gradle.plugin, a pom packaging that"
              " depends on the plugin's jar, which names its class in"
              " META-INF/gradle-plugins/org.beangen.properties",
    "plugin-portal": "the plugin's id, display name, description, website, VCS URL and tags,"
                     " which the Plugin Portal asks beside the files",
}
ARTIFACTS = ["beangen-runner", "beangen-maven-plugin", "beangen-gradle-plugin"]
MARKER = "org.beangen.gradle.plugin"
POM = "{http://maven.apache.org/POM/4.0.0}"
SETTINGS = {"BEANGEN_PUBLISH_URL": "https://beangen.example.org/",
            "BEANGEN_PUBLISH_SCM": "https://git.example.org/beangen.git",
            "BEANGEN_PUBLISH_DEVELOPERS": "Ada Example <ada@example.org>;B. Example <b@example.org>"}

faults = []


def fail(item, text):
    faults.append("%s (%s): %s" % (item, CHECKLIST[item], text))


def run_target(build, environment):
    return subprocess.run(["cmake", "--build", build, "--target", "publication"],
                          env=environment, capture_output=True, text=True)


def version_of(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("CMAKE_PROJECT_VERSION:"):
                return line.strip().split("=", 1)[1]
    sys.exit("no CMAKE_PROJECT_VERSION in %s/CMakeCache.txt" % build)


def text(element, path):
    """Returns the text of the element at `path` (names joined by /) below `element`."""
    found = element.find("/".join(POM + name for name in path.split("/")))
    return None if found is None or found.text is None else found.text.strip()


def check_pom(path, artifact, version, packaging):
    pom = ElementTree.parse(path).getroot()
    for name, want in (("groupId", "org.beangen"), ("artifactId", artifact),
                       ("version", version)):
        if text(pom, name) != want:
            fail("coordinates", "%s: %s is %r, not %r" % (path, name, text(pom, name), want))
    if version.endswith("-SNAPSHOT"):
        fail("coordinates", "%s: a snapshot" % path)
    if (text(pom, "packaging") or "jar") != packaging:
        fail("coordinates" if artifact != MARKER else "marker",
             "%s: packaging %s, not %s" % (path, text(pom, "packaging"), packaging))
    for name in ("name", "description", "url"):
        if not text(pom, name):
            fail("metadata", "%s: no <%s>" % (path, name))
    if text(pom, "url") != SETTINGS["BEANGEN_PUBLISH_URL"]:
        fail("metadata", "%s: <url> is not the one given" % path)
    licenses = pom.findall(POM + "licenses/" + POM + "license")
    if not licenses or not all(text(one, "name") and text(one, "url") for one in licenses):
        fail("metadata", "%s: no license with a name and a url" % path)
    developers = pom.findall(POM + "developers/" + POM + "developer")
    if [(text(one, "name"), text(one, "email")) for one in developers] != [
            ("Ada Example", "ada@example.org"), ("B. Example", "b@example.org")]:
        fail("metadata", "%s: developers %s" % (path, [text(one, "name") for one in developers]))
    if text(pom, "scm/url") != SETTINGS["BEANGEN_PUBLISH_SCM"] or not (
            text(pom, "scm/connection") or "").startswith("scm:git:"):
        fail("metadata", "%s: no scm url and connection" % path)
    return pom


def check_jar(path, member, item):
    try:
        with zipfile.ZipFile(path) as jar:
            names = jar.namelist()
            if jar.testzip() is not None:
                fail(item, "%s: a damaged member" % path)
            return names, jar
    except zipfile.BadZipFile:
        fail(item, "%s: not a zip" % path)
        return [], None


def check_central(central, version, gnupg_environment):
    files = []
    for artifact in ARTIFACTS + [MARKER]:
        folder = os.path.join(central, "org", "beangen", artifact, version)
        base = os.path.join(folder, "%s-%s" % (artifact, version))
        if artifact == MARKER:
            wanted = [base + ".pom"]
            pom = check_pom(base + ".pom", artifact, version, "pom")
            dependencies = [(text(one, "groupId"), text(one, "artifactId"), text(one, "version"))
                            for one in pom.findall(POM + "dependencies/" + POM + "dependency")]
            if dependencies != [("org.beangen", "beangen-gradle-plugin", version)]:
                fail("marker", "depends on %s" % dependencies)
        else:
            wanted = [base + suffix for suffix in (".jar", "-sources.jar", "-javadoc.jar", ".pom")]
            for one in wanted:
                if not os.path.isfile(one):
                    fail("sources-javadoc" if "-" in one[len(base):] else "coordinates",
                         "no %s" % one)
            if not all(os.path.isfile(one) for one in wanted):
                continue
            check_pom(base + ".pom", artifact, version,
                      "maven-plugin" if artifact == "beangen-maven-plugin" else "jar")
            names, _ = check_jar(base + "-sources.jar", None, "sources-javadoc")
            if not any(name.endswith(".java") for name in names):
                fail("sources-javadoc", "%s-sources.jar holds no .java file" % base)
            names, _ = check_jar(base + "-javadoc.jar", None, "sources-javadoc")
            if "index.html" not in names:
                fail("sources-javadoc", "%s-javadoc.jar has no index.html" % base)
            if artifact == "beangen-gradle-plugin":
                with zipfile.ZipFile(base + ".jar") as jar:
                    try:
                        said = jar.read("META-INF/gradle-plugins/org.beangen.properties").decode()
                    except KeyError:
                        said = ""
                if "implementation-class=org.beangen.gradle.BeangenPlugin" not in said:
                    fail("marker", "the plugin's jar names no implementation class")
        for one in wanted:
            if not os.path.isfile(one):
                continue
            files.append(one)
            with open(one, "rb") as stream:
                data = stream.read()
            for extension, function in (("md5", hashlib.md5), ("sha1", hashlib.sha1),
                                        ("sha256", hashlib.sha256), ("sha512", hashlib.sha512)):
                try:
                    with open(one + "." + extension, encoding="ascii") as stream:
                        held = stream.read().strip()
                except OSError:
                    held = None
                if held != function(data).hexdigest():
                    fail("checksums", "%s.%s: %s" % (one, extension, held and "wrong" or "none"))
                if os.path.exists(one + ".asc." + extension):
                    fail("checksums", "a checksum of a signature, %s.asc.%s" % (one, extension))
            verified = subprocess.run(["gpg", "--batch", "--status-fd", "1", "--verify",
                                       one + ".asc", one], env=gnupg_environment,
                                      capture_output=True, text=True)
            if verified.returncode != 0 or "[GNUPG:] VALIDSIG" not in verified.stdout:
                fail("signatures", "%s.asc does not verify: %s" % (one, verified.stderr.strip()))
            else:
                with open(one + ".asc", encoding="ascii") as stream:
                    if not stream.read().startswith("-----BEGIN PGP SIGNATURE-----"):
                        fail("signatures", "%s.asc is not ASCII-armoured" % one)
    return files


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_publication.py BUILD_DIR")
    build = sys.argv[1]
    version = version_of(build)
    output = os.path.join(build, "publication")
    environment = {name: value for name, value in os.environ.items()
                   if not name.startswith("BEANGEN_PUBLISH") and not name.startswith("BEANGEN_SIGN")}

    # Without the publisher's settings: each named, nothing made.
    said = run_target(build, environment)
    if said.returncode == 0 or os.path.exists(output):
        faults.append("without the publisher's settings, publication made something")
    for setting in ("BEANGEN_PUBLISH_URL", "BEANGEN_PUBLISH_DEVELOPERS", "BEANGEN_SIGNING_KEY"):
        if setting not in said.stdout + said.stderr:
            faults.append("without its settings, publication does not name %s" % setting)

    with tempfile.TemporaryDirectory() as gnupg:
        os.chmod(gnupg, 0o700)
        gnupg_environment = dict(environment, GNUPGHOME=gnupg)
        subprocess.run(["gpg", "--batch", "--passphrase", "", "--quick-generate-key",
                        "beangen release check <check@beangen.invalid>", "ed25519", "sign",
                        "1d"], env=gnupg_environment, check=True, capture_output=True)
        listed = subprocess.run(["gpg", "--batch", "--with-colons", "--list-secret-keys"],
                                env=gnupg_environment, check=True, capture_output=True,
                                text=True).stdout
        fingerprint = re.search(r"^fpr:+([0-9A-F]{40}):", listed, re.M).group(1)
        # A key that is not there: said, nothing made.
        said = run_target(build, dict(gnupg_environment, BEANGEN_SIGNING_KEY="0" * 40, **SETTINGS))
        if said.returncode == 0 or os.path.exists(output):
            faults.append("publication went on with a key that is not there")
        said = run_target(build, dict(gnupg_environment, BEANGEN_SIGNING_KEY=fingerprint,
                                      **SETTINGS))
        if said.returncode != 0:
            sys.exit("FAILED: publication failed:\n" + said.stdout + said.stderr)
        central = os.path.join(output, "central")
        files = check_central(central, version, gnupg_environment)
        every = sorted(os.path.relpath(os.path.join(folder, name), central).replace(os.sep, "/")
                       for folder, _, names in os.walk(central) for name in names)
        bundle = os.path.join(output, "beangen-%s-central-bundle.zip" % version)
        try:
            with zipfile.ZipFile(bundle) as zipped:
                members = sorted(name for name in zipped.namelist() if not name.endswith("/"))
        except (OSError, zipfile.BadZipFile) as error:
            members = None
            fail("bundle", "%s: %s" % (bundle, error))
        if members is not None and members != every:
            fail("bundle", "holds %s, not the %d files of the layout"
                 % (sorted(set(members) ^ set(every)), len(every)))
        for member in members or []:
            parts = member.split("/")
            if len(parts) != 5 or parts[:2] != ["org", "beangen"] or parts[3] != version \
                    or not parts[4].startswith("%s-%s" % (parts[2], version)):
                fail("bundle", "%s is not in the repository's layout" % member)
        properties = {}
        try:
            with open(os.path.join(output, "plugin-portal", "plugin-portal.properties"),
                      encoding="utf-8") as stream:
                for line in stream:
                    if "=" in line and not line.startswith("#"):
                        key, value = line.rstrip("\n").split("=", 1)
                        properties[key] = value
        except OSError:
            pass
        for key in ("pluginId", "displayName", "description", "website", "vcsUrl", "tags"):
            if not properties.get(key):
                fail("plugin-portal", "no %s" % key)
        for artifact in ("beangen-gradle-plugin", MARKER):
            if not os.path.isfile(os.path.join(output, "plugin-portal", "org", "beangen",
                                               artifact, version,
                                               "%s-%s.pom.asc" % (artifact, version))):
                fail("plugin-portal", "no signed %s" % artifact)
    for fault in faults:
        print("FAILED: " + fault)
    if faults:
        sys.exit(1)
    print("publication: %d files, each signed (gpg verified every signature) and summed,"
          " their poms complete; the bundle %s holds the %d files of the layout; every item"
          " of the checklist holds: %s" % (len(files), os.path.basename(bundle), len(every),
                                            ", ".join(CHECKLIST)))


if __name__ == "__main__":
    main()
