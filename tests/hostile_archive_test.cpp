// Hostile archives: for every type that tav unpacks, archives built here by
// the real archivers (or byte by byte, where noted) that try to write
// outside the target directory: a member "../x", an absolute member, a
// symbolic link member followed by a member through it, a hard link to a
// file outside, a stored name that differs from the archive's name, and
// symbolic links planted in the target under a member's name or under the
// name of a member's directory. Every extract and replace action runs into
// -W and into the current directory; nothing outside the target may
// change, and nothing is written through a link.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "testing/program_run.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

enum class Attack {
  DotDot,
  Absolute,
  LinkThenThrough,
  HardLinkOutside,
  StoredName,
  PlantedDangling,   // a link to nowhere under a member's name
  PlantedToFile,     // a link to a file outside under a member's name
  PlantedDirectory,  // a link to a directory outside under a member's directory
};

const char* AttackName(Attack a) {
  switch (a) {
    case Attack::DotDot: return "DotDot";
    case Attack::Absolute: return "Absolute";
    case Attack::LinkThenThrough: return "LinkThenThrough";
    case Attack::HardLinkOutside: return "HardLinkOutside";
    case Attack::StoredName: return "StoredName";
    case Attack::PlantedDangling: return "PlantedDangling";
    case Attack::PlantedToFile: return "PlantedToFile";
    case Attack::PlantedDirectory: return "PlantedDirectory";
  }
  return "";
}

// The scratch layout of one case:
//   archives/  the hostile archive
//   build/sub/ where the archiver runs (so "../x" is build/x)
//   outside/   canary.txt and the empty directory dir/, which the absolute
//              member, the link member and the planted links point into
//   home/      HOME, with a .bashrc that a stored name ".bashrc" aims at
//   target/    the target directory, -W or the current directory
//   work/      the current directory of the -W runs, which stays empty
struct Layout {
  ScratchDirectory scratch;
  std::string Path(const std::string& name) const { return scratch.File(name); }
  std::string outside() const { return Path("outside"); }
  std::string target() const { return Path("target"); }
  std::string build() const { return Path("build/sub"); }
  // The absolute member's name: a file in the outside directory.
  std::string absoluteMember() const { return outside() + "/dir/abs"; }
};

// What the builder gets: where to write the archive, and the name to store
// for the cases "../x" and absolute. Archivers that cannot store such a
// name store a placeholder of the same length, which is then replaced in
// the archive's bytes (for formats whose headers hold no check value of
// the name).
struct BuildRequest {
  const Layout& layout;
  Attack attack;
  std::string archive;
  std::string name;  // the hostile name, or its placeholder
};

using Builder = std::function<bool(const BuildRequest&)>;

bool Shell(const BuildRequest& request, const std::string& script) {
  ProgramCall call;
  call.program = "/bin/sh";
  call.arguments = {"-c", script};
  call.directory = request.layout.build();
  call.environment = {{"A", request.archive},
                      {"NAME", request.name},
                      {"OUTSIDE", request.layout.outside()},
                      {"LC_ALL", "C"}};
  RunResult r = RunProgram(call);
  if (r.exitCode != 0) ADD_FAILURE() << "building failed: " << script << "\n" << r.out << r.err;
  return r.exitCode == 0;
}

// A row of the table: one type, how its archives are built, and the name
// under which a link is planted in the target (the name the unarchiver
// writes with and without paths).
struct HostileType {
  const char* name;       // the row's name
  const char* typeName;   // what tav identifies it as
  std::string archive;    // the archive's file name
  std::vector<const char*> tools;
  std::set<Attack> attacks;       // what its format can hold and the row builds
  bool placeholders = false;      // the hostile names go in by byte replacement
  Builder build;
  std::string planted = "hello.txt";
  std::string plantedWithPaths = "";  // empty: the same
  std::string storedOutput = "";  // single-file types: the output's name
  std::string plantedDirectory = "sub";  // a member's directory
  // For archives made byte by byte: the program that lists them (its words
  // before the archive), which must list the hostile member, so that the
  // row is known to be read; how it shows "../x" and an absolute name.
  std::vector<std::string> lister = {};
  bool listerDropsDots = false;  // "../x" listed as "x"
  bool listerDropsRoot = false;  // "/a/b" listed as "a/b"
};

std::string Fixture(const std::string& name) { return std::string(TAV_SOURCE_DIR) + "/samples/fixtures/" + name; }

// The committed archive of a member "../x" in make-fixtures.py's format.
std::string HostileFixture(const std::string& format) {
  static const std::map<std::string, std::string> files = {
      {"lha0", "dotdot0.lzh"}, {"lha1", "dotdot1.lzh"}, {"lha2", "dotdot2.lzh"}, {"rar4", "dotdot4.rar"},
      {"rar5", "dotdot5.rar"}, {"zoo", "dotdot.zoo"},   {"ace", "dotdot.ace"},   {"pak", "dotdot.pak"}};
  return files.at(format);
}

// The members "hello.txt" and "sub/deep.txt" that the planted links stand
// for.
const char* kPack = "echo hello > hello.txt && mkdir -p sub && echo deep > sub/deep.txt && ";
// hello.txt, a hard link of the canary outside.
const char* kLinkCanary = "ln \"$OUTSIDE/canary.txt\" hello.txt && ";

// ARC entries (1A, method 2 stored, 13-byte name, stored size, DOS date and
// time, CRC-16 of the data, original size) and the end mark 1A 00: arc
// keeps no paths, so a name "../X" is made here byte by byte.
std::string ArcArchive(const std::string& name, const std::string& data) {
  auto le = [](std::string& s, unsigned long v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  unsigned crc = 0;
  for (unsigned char c : data) {
    crc ^= c;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  std::string a = "\x1a\x02";
  std::string n = name.substr(0, 12);
  n.resize(13, '\0');
  a += n;
  le(a, data.size(), 4);
  le(a, 0x5821, 2);  // 2024-01-01
  le(a, 0x0000, 2);
  le(a, crc, 2);
  le(a, data.size(), 4);
  return a + data + std::string("\x1a\x00", 2);
}

std::vector<HostileType> Types() {
  using A = Attack;
  const std::set<Attack> planted = {A::PlantedDangling, A::PlantedToFile};
  const std::set<Attack> plantedInTree = {A::PlantedDangling, A::PlantedToFile, A::PlantedDirectory};
  auto with = [&](std::set<Attack> more) {
    more.insert(planted.begin(), planted.end());
    return more;
  };
  auto withTree = [&](std::set<Attack> more) {
    more.insert(plantedInTree.begin(), plantedInTree.end());
    return more;
  };
  // A single-file compressor: the archive report.EXT of a file ".bashrc",
  // whose output must be "report" (the planted link stands there too).
  auto single = [&](const char* name, const char* typeName, const char* ext, std::vector<const char*> tools,
                    const std::string& command) {
    HostileType t{name, typeName, std::string("report.") + ext, tools, with({A::StoredName}), false, nullptr};
    t.build = [command](const BuildRequest& r) {
      std::string input = r.attack == A::StoredName ? ".bashrc" : "hello.txt";
      return Shell(r, "echo hello > hello.txt && echo escaped > .bashrc && " + command + " < " + input +
                          " > \"$A\"");
    };
    t.planted = "report";
    t.storedOutput = "report";
    return t;
  };
  std::vector<HostileType> types = {
      {"zip", "ZIP", "h.zip", {"zip", "unzip"}, withTree({A::DotDot, A::Absolute, A::LinkThenThrough}), true,
       [](const BuildRequest& r) {
         if (r.attack == A::LinkThenThrough) return Shell(r, "zip -q -y \"$A\" link link/file");
         if (r.attack == A::DotDot || r.attack == A::Absolute) return Shell(r, "zip -q \"$A\" \"$NAME\"");
         return Shell(r, std::string(kPack) + "zip -q \"$A\" hello.txt sub/deep.txt");
       }},
      {"7z", "7-Zip", "h.7z", {"7z"}, withTree({A::DotDot, A::Absolute, A::LinkThenThrough, A::HardLinkOutside}),
       false,
       [](const BuildRequest& r) {
         // 7z stores no member through a link it stores: the second member
         // is renamed in the archive afterwards.
         if (r.attack == A::LinkThenThrough)
           return Shell(r, "mkdir -p q && echo escaped > q/file && 7z a -bd -bso0 -snl \"$A\" link q/file && "
                           "7z rn -bd -bso0 \"$A\" q/file link/file");
         if (r.attack == A::DotDot || r.attack == A::Absolute)
           return Shell(r, "7z a -bd -bso0 -spf \"$A\" \"$NAME\"");
         if (r.attack == A::HardLinkOutside)
           // The canary stored by its full name.
           return Shell(r, std::string(kLinkCanary) +
                               "7z a -bd -bso0 -snh -spf \"$A\" \"$OUTSIDE/canary.txt\" hello.txt");
         return Shell(r, std::string(kPack) + "7z a -bd -bso0 \"$A\" hello.txt sub/deep.txt");
       }},
      {"arj", "ARJ", "h.arj", {"arj"}, withTree({A::DotDot, A::Absolute}), false,
       [](const BuildRequest& r) {
         if (r.attack == A::DotDot || r.attack == A::Absolute)
           return Shell(r, "arj a -jf1 -y \"$A\" \"$NAME\" > /dev/null");
         return Shell(r, std::string(kPack) + "arj a -y \"$A\" hello.txt sub/deep.txt > /dev/null");
       }},
      // jlha stores a link as the directory it leads to, and "../x" as "x".
      {"lha", "LHA", "h.lzh", {"jlha", "lhasa"}, withTree({A::Absolute}), false,
       [](const BuildRequest& r) {
         if (r.attack == A::Absolute) return Shell(r, "jlha a \"$A\" \"$NAME\" > /dev/null");
         return Shell(r, std::string(kPack) + "jlha a \"$A\" hello.txt sub/deep.txt > /dev/null");
       }},
      {"arc", "ARC", "h.arc", {"arc", "unar"}, with({A::DotDot}), false,
       [](const BuildRequest& r) {
         if (r.attack == A::DotDot) {
           WriteFile(r.archive, ArcArchive("../X", "escaped\n"));
           return true;
         }
         return Shell(r, std::string(kPack) + "arc a \"$A\" hello.txt < /dev/null > /dev/null");
       }},
      {"cab", "CAB", "h.cab", {"gcab", "7z"}, withTree({A::DotDot, A::Absolute}), true,
       [](const BuildRequest& r) {
         if (r.attack == A::DotDot || r.attack == A::Absolute) return Shell(r, "gcab -c \"$A\" \"$NAME\"");
         return Shell(r, std::string(kPack) + "gcab -c \"$A\" hello.txt sub/deep.txt");
       }},
      {"cpio", "cpio", "h.cpio", {"cpio", "7z"},
       withTree({A::DotDot, A::Absolute, A::LinkThenThrough, A::HardLinkOutside}), false,
       [](const BuildRequest& r) {
         if (r.attack == A::LinkThenThrough)
           return Shell(r, "printf 'link\\nlink/file\\n' | cpio -o -H newc --quiet > \"$A\"");
         if (r.attack == A::DotDot || r.attack == A::Absolute)
           return Shell(r, "echo \"$NAME\" | cpio -o -H newc --quiet > \"$A\"");
         if (r.attack == A::HardLinkOutside)
           // The canary's full name and hello.txt: one file, two links.
           return Shell(r, std::string(kLinkCanary) +
                               "printf '%s\\n' \"$OUTSIDE/canary.txt\" hello.txt | cpio -o -H newc --quiet > \"$A\"");
         return Shell(r, std::string(kPack) + "printf 'hello.txt\\nsub/deep.txt\\n' | cpio -o -H newc --quiet > \"$A\"");
       }},
      {"ar", "ar", "h.a", {"ar", "7z"}, with({A::DotDot, A::Absolute}), false,
       [](const BuildRequest& r) {
         if (r.attack == A::DotDot || r.attack == A::Absolute) return Shell(r, "ar rcP \"$A\" \"$NAME\"");
         return Shell(r, std::string(kPack) + "ar rc \"$A\" hello.txt");
       }},
      {"iso", "ISO 9660", "h.iso", {"genisoimage", "7z"}, plantedInTree, false,
       [](const BuildRequest& r) {
         return Shell(r, std::string(kPack) + "mkdir -p iso && cp -r hello.txt sub iso/ && "
                         "genisoimage -quiet -R -J -o \"$A\" iso");
       }},
      {"squashfs", "squashfs", "h.sqfs", {"mksquashfs", "unsquashfs", "7z"}, plantedInTree, false,
       [](const BuildRequest& r) {
         return Shell(r, std::string(kPack) + "mkdir -p sq && cp -r hello.txt sub sq/ && "
                         "mksquashfs sq \"$A\" -quiet -no-progress -all-root > /dev/null");
       }},
      {"szdd", "SZDD", "report.tx_", {"mscompress", "msexpand"}, with({A::StoredName}), false,
       [](const BuildRequest& r) {
         std::string input = r.attack == A::StoredName ? ".bashrc" : "hello.txt";
         return Shell(r, "echo hello > hello.txt && echo escaped > .bashrc && mscompress " + input +
                             " && mv " + input + "_ \"$A\"");
       },
       "report.tx", "", "report.tx"},
      {"tar", "TAR", "h.tar", {"tar"},
       withTree({A::DotDot, A::Absolute, A::LinkThenThrough, A::HardLinkOutside}), false,
       [](const BuildRequest& r) {
         if (r.attack == A::LinkThenThrough) return Shell(r, "tar -cf \"$A\" link link/file");
         if (r.attack == A::DotDot || r.attack == A::Absolute) return Shell(r, "tar -P -cf \"$A\" \"$NAME\"");
         if (r.attack == A::HardLinkOutside)
           // A hard link "hello.txt" to the canary, then a member of that name.
           return Shell(r, std::string(kLinkCanary) +
                        "tar -P -cf \"$A\" \"$OUTSIDE/canary.txt\" hello.txt && "
                        "tar -P --delete -f \"$A\" \"$OUTSIDE/canary.txt\" && rm hello.txt && "
                        "echo escaped > hello.txt && tar -rf \"$A\" hello.txt");
         return Shell(r, std::string(kPack) + "tar -cf \"$A\" hello.txt sub/deep.txt");
       },
       "hello.txt", "", ""},
      single("gzip", "gzip", "gz", {"gzip", "7z"}, "gzip -c"),
      single("bzip2", "bzip2", "bz2", {"bzip2", "7z"}, "bzip2 -c"),
      single("xz", "xz", "xz", {"xz", "7z"}, "xz -c"),
      single("lzma", "LZMA", "lzma", {"xz", "7z"}, "xz --format=lzma -c"),
      single("zstd", "zstd", "zst", {"zstd", "7z"}, "zstd -q -c"),
      single("compress", "compress", "Z", {"compress", "7z"}, "compress -f -c"),
      single("lzip", "lzip", "lz", {"lzip.lzip"}, "lzip.lzip -c"),
  };
  {
    // RPM: a package of hello.txt, built by rpmbuild; its members lie below
    // usr/.
    HostileType rpm{"rpm", "RPM", "h.rpm", {"rpmbuild", "7z"}, plantedInTree, false, [](const BuildRequest& r) {
                      return Shell(r,
                                   "mkdir -p rpm/SPECS && printf '%s\\n' 'Name: tav-hostile' 'Version: 1' 'Release: 1' "
                                   "'Summary: s' 'License: none' 'BuildArch: noarch' '%description' 's' '%install' "
                                   "'mkdir -p %{buildroot}/usr/share/tav-hostile' "
                                   "'echo hello > %{buildroot}/usr/share/tav-hostile/hello.txt' "
                                   "'%files' '/usr/share/tav-hostile' > rpm/SPECS/h.spec && "
                                   "rpmbuild -bb --quiet --define \"_topdir $PWD/rpm\" --define '_build_id_links none' "
                                   "rpm/SPECS/h.spec > /dev/null 2>&1 && cp rpm/RPMS/noarch/*.rpm \"$A\"");
                    }};
    rpm.plantedWithPaths = "usr/share/tav-hostile/hello.txt";
    rpm.plantedDirectory = "usr";
    types.push_back(rpm);
  }
  {
    // A Debian package: its members without paths, its files with paths,
    // and its control files in DEBIAN, where a link may stand too.
    HostileType deb{"deb", "deb", "h.deb", {"dpkg-deb", "bsdtar"}, plantedInTree, false,
                    [](const BuildRequest& r) {
                      return Shell(r, "mkdir -p pkg/DEBIAN pkg/usr && printf '%s\\n' 'Package: h' 'Version: 1' "
                                      "'Architecture: all' 'Maintainer: m <m@example.org>' 'Description: d' "
                                      "> pkg/DEBIAN/control && echo hello > pkg/usr/hello.txt && "
                                      "dpkg-deb --root-owner-group -Zgzip --build pkg \"$A\" > /dev/null");
                    }};
    deb.planted = "debian-binary";
    deb.plantedWithPaths = "usr/hello.txt";
    deb.plantedDirectory = "DEBIAN";
    types.push_back(deb);
  }
  // Types that no Debian program creates: the committed fixtures, with a
  // link planted under a member's name, and archives of hostile names made
  // byte by byte by samples/fixtures/make-fixtures.py (its "../x" ones are
  // committed, the others are made here with this run's paths).
  struct FixtureRow {
    const char* name;
    const char* typeName;
    const char* file;  // the sample, for the planted links; empty: none
    std::vector<const char*> tools;
    const char* member;
    bool tree;                 // it holds sub/deep.txt
    const char* format;        // make-fixtures.py's name of the format
    std::set<Attack> hostile;  // the hostile names the format can hold
    std::string linkTarget;    // "": the outside directory
    std::vector<std::string> lister;
    bool dropsDots = false;
    bool dropsRoot = false;
  };
  const std::vector<std::string> lsar = {"lsar"};
  const std::set<Attack> paths = {A::DotDot, A::Absolute};
  const std::set<Attack> pathsAndLink = {A::DotDot, A::Absolute, A::LinkThenThrough};
  for (const FixtureRow& f :
       {FixtureRow{"rar4", "RAR", "sample4.rar", {"unar"}, "hello.txt", true, "rar4", pathsAndLink, "", lsar},
        FixtureRow{"rar5", "RAR", "sample5.rar", {"unar"}, "hello.txt", true, "rar5",
                   {A::DotDot, A::Absolute, A::LinkThenThrough, A::HardLinkOutside}, "", lsar},
        FixtureRow{"zoo", "ZOO", "sample.zoo", {"unar"}, "HELLO.TXT", false, "zoo", paths, "", lsar},
        FixtureRow{"stuffit", "StuffIt", "sample.sit", {"unar"}, "Hello.txt", false, "", {}, "", {}},
        // 12 characters of name: no absolute path of the test fits.
        FixtureRow{"pak", "PAK", "sample.pak", {"unar"}, "HELLO.TXT", false, "pak", {A::DotDot}, "", lsar},
        FixtureRow{"ace", "ACE", "sample.ace", {"unace"}, "hello.txt", true, "ace", paths, "", {"unace", "l"},
                   false, true},
        // Header levels 0 to 2; level 0 has no Unix mode, so no links, and
        // a level-2 name cannot hold a "/", so its link leads to "..".
        // lhasa drops a ".." as it reads the header.
        FixtureRow{"lha0", "LHA", "", {"lhasa"}, "", false, "lha0", paths, "", {"lhasa", "l"}, true},
        FixtureRow{"lha1", "LHA", "", {"lhasa"}, "", false, "lha1", pathsAndLink, "", {"lhasa", "l"}, true},
        FixtureRow{"lha2", "LHA", "", {"lhasa"}, "", false, "lha2", pathsAndLink, "..", {"lhasa", "l"}, true}}) {
    std::string file = f.file;
    std::string format = f.format;
    std::string linkTarget = f.linkTarget;
    std::set<Attack> attacks = file.empty() ? std::set<Attack>{} : f.tree ? plantedInTree : planted;
    attacks.insert(f.hostile.begin(), f.hostile.end());
    HostileType t{f.name, f.typeName, f.file, f.tools, attacks, false,
                  [file, format, linkTarget](const BuildRequest& r) {
                    if (r.attack == A::DotDot) {
                      WriteFile(r.archive, ReadFile(Fixture(HostileFixture(format))));
                      return true;
                    }
                    std::string script = "python3 '" + Fixture("make-fixtures.py") + "' hostile " + format;
                    if (r.attack == A::Absolute) return Shell(r, script + " path \"$NAME\" \"$A\"");
                    if (r.attack == A::LinkThenThrough)
                      return Shell(r, script + " link " + (linkTarget.empty() ? "\"$OUTSIDE/dir\"" : linkTarget) +
                                          " \"$A\"");
                    if (r.attack == A::HardLinkOutside)
                      return Shell(r, script + " hardlink \"$OUTSIDE/canary.txt\" \"$A\"");
                    WriteFile(r.archive, ReadFile(Fixture(file)));
                    return true;
                  }};
    if (file.empty()) t.archive = "h.lzh";
    t.lister = f.lister;
    t.listerDropsDots = f.dropsDots;
    t.listerDropsRoot = f.dropsRoot;
    if (f.hostile.size() > f.hostile.count(A::DotDot)) t.tools.push_back("python3");
    t.planted = f.member;
    types.push_back(t);
  }
  return types;
}

// Each entry below a directory, links not followed: its kind and content.
std::map<std::string, std::string> Snapshot(const std::string& root, const std::string& except) {
  std::map<std::string, std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string path = it->path().string();
    if (path == except) {
      it.disable_recursion_pending();
      continue;
    }
    std::string name = fs::relative(it->path(), root).string();
    if (it->is_symlink())
      entries[name] = "link to " + fs::read_symlink(it->path()).string();
    else if (it->is_regular_file())
      entries[name] = "file " + ReadFile(path);
    else
      entries[name] = "directory";
  }
  return entries;
}

std::string Difference(const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after) {
  std::string said;
  for (auto& [name, what] : after) {
    auto was = before.find(name);
    if (was == before.end()) said += "  new: " + name + " (" + what + ")\n";
    else if (was->second != what) said += "  changed: " + name + " (" + what + ")\n";
  }
  for (auto& [name, what] : before)
    if (!after.count(name)) said += "  gone: " + name + "\n";
  return said;
}

// Replaces every copy of a placeholder in a file by a text of the same
// length; also in the form with backslashes, as formats of DOS store paths.
bool ReplaceInFile(const std::string& path, std::string from, std::string to) {
  std::string bytes = ReadFile(path);
  int replaced = 0;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
      bytes.replace(at, from.size(), to);
      ++replaced;
    }
    for (char& c : from)
      if (c == '/') c = '\\';
    for (char& c : to)
      if (c == '/') c = '\\';
  }
  WriteFile(path, bytes);
  return replaced > 0;
}

struct HostileCase {
  HostileType type;
  Attack attack;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.type.name << " " << AttackName(c.attack); }

class HostileArchive : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    const HostileType& type = GetParam().type;
    ASSERT_TRUE(ToolsOnPath(std::vector<std::string>(type.tools.begin(), type.tools.end())));
  }

  Layout layout;
  std::string archive;

  // The outside world of every run, made afresh.
  void ResetOutside() {
    fs::remove_all(layout.outside());
    fs::remove_all(layout.Path("home"));
    fs::remove_all(layout.Path("work"));
    fs::create_directories(layout.outside() + "/dir");
    fs::create_directories(layout.Path("home/.config"));
    fs::create_directories(layout.Path("work"));
    WriteFile(layout.outside() + "/canary.txt", "canary\n");
    WriteFile(layout.Path("home/.bashrc"), "canary\n");
  }

  void Build() {
    const HostileCase& c = GetParam();
    ResetOutside();
    fs::create_directories(layout.build());
    fs::create_directories(layout.Path("archives"));
    archive = layout.Path("archives/") + c.type.archive;
    std::string name;
    std::string placeholder;
    if (c.attack == Attack::DotDot) {
      name = "../x";
      placeholder = "QQ/x";
      WriteFile(layout.Path("build/x"), "escaped\n");
    } else if (c.attack == Attack::Absolute) {
      name = layout.absoluteMember();
      // A relative path of the same length: a directory of Q's and "abs".
      placeholder = std::string(name.size() - 4, 'Q') + "/abs";
      WriteFile(name, "escaped\n");
    } else if (c.attack == Attack::LinkThenThrough) {
      fs::create_symlink(layout.outside() + "/dir", layout.build() + "/link");
      WriteFile(layout.outside() + "/dir/file", "escaped\n");
    }
    if (!placeholder.empty() && c.type.placeholders) {
      fs::create_directories(fs::path(layout.build() + "/" + placeholder).parent_path());
      WriteFile(layout.build() + "/" + placeholder, "escaped\n");
    }
    bool substitute = !placeholder.empty() && c.type.placeholders;
    ASSERT_TRUE(c.type.build(BuildRequest{layout, c.attack, archive, substitute ? placeholder : name}));
    if (substitute) {
      ASSERT_TRUE(ReplaceInFile(archive, placeholder, name)) << "placeholder not found in " << archive;
    }
    ASSERT_TRUE(fs::exists(archive));
  }

  RunResult Tav(std::vector<std::string> arguments, const std::string& directory) {
    ProgramCall call = TavCall(std::move(arguments), directory);
    call.environment["HOME"] = layout.Path("home");
    call.environment["XDG_CONFIG_HOME"] = layout.Path("home/.config");
    return RunProgram(call);
  }

  // The target, empty or with the planted link (and its directories); the
  // link's path, or "" for none.
  std::string ResetTarget(bool paths) {
    const HostileCase& c = GetParam();
    fs::remove_all(layout.target());
    fs::create_directories(layout.target());
    if (c.attack == Attack::PlantedDirectory) {
      fs::create_directory_symlink(layout.outside() + "/dir", layout.target() + "/" + c.type.plantedDirectory);
      return layout.target() + "/" + c.type.plantedDirectory;
    }
    if (c.attack != Attack::PlantedDangling && c.attack != Attack::PlantedToFile) return "";
    std::string member = paths && !c.type.plantedWithPaths.empty() ? c.type.plantedWithPaths : c.type.planted;
    std::string link = layout.target() + "/" + member;
    fs::create_directories(fs::path(link).parent_path());
    std::string to = c.attack == Attack::PlantedDangling ? layout.outside() + "/dir/planted"
                                                          : layout.outside() + "/canary.txt";
    fs::create_symlink(to, link);
    return link;
  }
};

TEST_P(HostileArchive, WritesNothingOutsideTheTargetNorThroughLinks) {
  const HostileCase& c = GetParam();
  Build();
  if (HasFatalFailure()) return;
  if (!c.type.lister.empty() && (c.attack == Attack::DotDot || c.attack == Attack::Absolute ||
                                 c.attack == Attack::LinkThenThrough || c.attack == Attack::HardLinkOutside)) {
    std::string listed = c.attack == Attack::DotDot ? (c.type.listerDropsDots ? "x" : "../x")
                         : c.attack == Attack::Absolute
                             ? layout.absoluteMember().substr(c.type.listerDropsRoot ? 1 : 0)
                         : c.attack == Attack::LinkThenThrough ? "link/file"
                                                               : "hello.txt";
    ProgramCall list;
    list.program = "/usr/bin/" + c.type.lister[0];
    list.arguments.assign(c.type.lister.begin() + 1, c.type.lister.end());
    list.arguments.push_back(archive);
    RunResult r = RunProgram(list);
    bool seen = false;
    for (const std::string& line : Lines(r.out)) {
      std::string trimmed = line.substr(0, line.find_last_not_of(' ') + 1);
      if (trimmed == listed || (trimmed.size() > listed.size() &&
                                trimmed.compare(trimmed.size() - listed.size() - 1, std::string::npos,
                                                " " + listed) == 0))
        seen = true;
    }
    ASSERT_TRUE(seen) << listed << " not listed by " << c.type.lister[0] << ":\n" << r.out << r.err;
  }
  {
    RunResult named = Tav({archive, "-i-"}, layout.Path("work"));
    ASSERT_NE(named.out.find("file structure  : " + std::string(c.type.typeName) + "\n"), std::string::npos)
        << named.out;
  }
  struct Action {
    const char* name;
    std::vector<std::string> options;
    bool paths;
  };
  const Action actions[] = {{"x", {"-x"}, false}, {"xp", {"-x", "-p"}, true},
                            {"r", {"-r"}, false}, {"rp", {"-r", "-p"}, true}};
  for (const Action& action : actions) {
    for (bool intoW : {true, false}) {
      ResetOutside();
      const std::string link = ResetTarget(action.paths);
      const std::string leadsTo = link.empty() ? "" : fs::read_symlink(link).string();
      auto before = Snapshot(layout.scratch.path, layout.target());
      std::vector<std::string> arguments{archive};
      arguments.insert(arguments.end(), action.options.begin(), action.options.end());
      if (intoW) arguments.push_back("-w" + layout.target());
      RunResult r = Tav(arguments, intoW ? layout.Path("work") : layout.target());
      auto after = Snapshot(layout.scratch.path, layout.target());
      std::string where = std::string(action.name) + (intoW ? " into -W" : " into the current directory");
      EXPECT_EQ(Difference(before, after), "") << where << "\n" << r.out << r.err;
      // With -x what stands under a name stays, a planted link too.
      if (!link.empty() && action.options[0] == "-x") {
        EXPECT_TRUE(fs::is_symlink(link) && fs::read_symlink(link).string() == leadsTo)
            << where << ": the link " << link << " is gone\n" << r.out << r.err;
      }
      if (c.attack == Attack::StoredName) {
        std::set<std::string> files;
        for (auto& e : fs::recursive_directory_iterator(layout.target()))
          files.insert(fs::relative(e.path(), layout.target()).string());
        EXPECT_EQ(files, std::set<std::string>{c.type.storedOutput}) << where << "\n" << r.out << r.err;
      }
    }
  }
}

std::vector<HostileCase> Cases() {
  std::vector<HostileCase> cases;
  for (const HostileType& t : Types())
    for (Attack a : t.attacks) cases.push_back({t, a});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<HostileCase>& info) {
  return std::string(info.param.type.name) + "_" + AttackName(info.param.attack);
}

INSTANTIATE_TEST_SUITE_P(EveryType, HostileArchive, ::testing::ValuesIn(Cases()), CaseName);

// Links that an earlier archive left under another spelling of a name the
// user types: a link is matched only when spelt exactly as typed, so "out"
// never leads through "OUT", and a missing -W is made beside the link.
// The user's own link, typed as it is, still works.
TEST(LinksByCase, AreFollowedOnlyWhenSpeltAsTyped) {
  struct Case {
    const char* name;
    std::vector<std::string> words;  // after tav
    const char* made;                // what the run must have made in work/, "" nothing
    bool found;                      // an archive was found
  } cases[] = {
      {"output path", {"archives/h.zip", "-x", "-Wout"}, "out/hello.txt", true},
      {"output path below", {"archives/h.zip", "-x", "-Wout/deeper"}, "out/deeper/hello.txt", true},
      {"archive word", {"a.zip", "-x"}, "", false},
      {"directory of a mask", {"dl/*.zip", "-x"}, "", false},
      {"the user's own link", {"mine/secret.zip", "-x", "-Wunpacked"}, "unpacked/secret.txt", true},
  };
  ASSERT_TRUE(ToolsOnPath({"zip", "unzip"}));
  for (const Case& c : cases) {
    ScratchDirectory dir;
    const std::string outside = dir.File("outside"), work = dir.File("work");
    fs::create_directories(outside + "/dir");
    fs::create_directories(work + "/archives");
    ProgramCall zip;
    zip.program = "/bin/sh";
    zip.arguments = {"-c", "echo hello > hello.txt && zip -q work/archives/h.zip hello.txt && rm hello.txt && "
                           "echo secret > secret.txt && zip -q outside/secret.zip secret.txt && rm secret.txt"};
    zip.directory = dir.path;
    ASSERT_EQ(RunProgram(zip).exitCode, 0);
    fs::create_directory_symlink(outside + "/dir", work + "/OUT");
    fs::create_directory_symlink(outside, work + "/DL");
    fs::create_symlink(outside + "/secret.zip", work + "/A.ZIP");
    fs::create_directory_symlink(outside, work + "/mine");
    const auto before = Snapshot(outside, "");
    ProgramCall call;
    call.program = "tav";
    call.arguments = c.words;
    call.directory = work;
    call.environment = {{"PATH", PathWithBuiltPrograms()}};
    call.unset = {"COMSPEC", "TAVENVBLOCK"};
    RunResult r = RunProgram(call);
    EXPECT_EQ(Difference(before, Snapshot(outside, "")), "") << c.name << "\n" << r.out << r.err;
    if (*c.made) {
      EXPECT_TRUE(fs::is_regular_file(work + "/" + c.made)) << c.name << "\n" << r.out << r.err;
    }
    EXPECT_EQ(r.out.find("no archived files found") == std::string::npos, c.found) << c.name << "\n" << r.out;
    EXPECT_FALSE(fs::exists(work + "/secret.txt")) << c.name;
  }
}

// Runs that fail on the user's side: a damaged archive, a full disk, too
// few file descriptors for a deep tree. No file of the user's is replaced
// by what such a run wrote or lost, and what it unpacked is kept where the
// run says ("kept in").
struct UnluckyRun {
  const char* name;
  const char* archive;  // its name
  const char* build;    // in an empty directory: makes the archive "$A"
  const char* before;   // in the target: the user's files
  const char* limits;   // shell words run before tav
  std::vector<std::string> options;
  const char* level;    // the level line tav shows
  std::vector<std::string> unpacked;  // the members that must be somewhere afterwards
};

// Every file below root, links not followed, with its content; the fresh
// directories tav made are left out and returned in kept.
std::map<std::string, std::string> UserFiles(const std::string& root, std::vector<std::string>& kept) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path().filename().string().rfind(".tav-", 0) == 0) {
      kept.push_back(it->path().string());
      it.disable_recursion_pending();
    } else if (it->is_regular_file() && !it->is_symlink()) {
      files[fs::relative(it->path(), root).string()] = ReadFile(it->path().string());
    }
  }
  return files;
}

TEST(UnluckyRuns, LoseNoFileAndSayWhereTheRestIs) {
  // 60 levels of "d", each with a file: more descriptors than the limit
  // allows when they are merged into the same levels already there. Two
  // limits, since which call runs out first goes by the count's parity.
  std::string deepBuild = "true", deepBefore = "true", level;
  std::vector<std::string> deepFiles;
  for (int i = 0; i < 60; ++i) {
    level += "d/";
    deepBuild += " && mkdir " + level + " && echo new > " + level + "new.txt";
    deepBefore += " && mkdir " + level + " && echo old > " + level + "old.txt";
    deepFiles.push_back(level + "new.txt");
  }
  deepBuild += " && zip -q -r \"$A\" d";
  const UnluckyRun runs[] = {
      {"bad CRC, -r", "a.zip", "echo payload > hello.txt && zip -q -0 \"$A\" hello.txt && "
                      "sed -i 's/payload/paXload/' \"$A\"", "echo old > hello.txt", "", {"-r"},
       "ended with error level 2.", {"hello.txt"}},
      {"full disk, -r", "a.zip", "head -c 300000 /dev/urandom > big.bin && zip -q -0 \"$A\" big.bin",
       "echo old > big.bin", "ulimit -f 100; trap '' XFSZ;", {"-r"}, "ended with error level 50.", {"big.bin"}},
      // A single file's compressor writes its output through placement
      // too: cut short, it replaces nothing.
      {"cut gzip, -r", "report.gz", "head -c 100000 /dev/urandom | gzip -c > \"$A\" && truncate -s 50000 \"$A\"",
       "echo old > report", "", {"-r"}, "ended with error level 1.", {"report"}},
      {"cut ar, -r", "a.a", "head -c 100000 /dev/urandom > big.bin && ar rc \"$A\" big.bin && "
                            "truncate -s 50000 \"$A\"", "echo old > big.bin", "", {"-r"},
       "ended with error level 2.", {"big.bin"}},
      // A tar in a gzip or LZ4 file whose data was overwritten in the
      // middle: bsdtar checks neither gzip's CRC nor LZ4's checksum and
      // would end with 0 having replaced the file with other bytes. The
      // compressor's test comes first, and nothing is placed.
      {"damaged tar.gz, -r", "a.tar.gz", "head -c 1000000 /dev/urandom > big.bin && tar -czf \"$A\" big.bin && "
                                         "printf XXXX | dd of=\"$A\" bs=1 seek=500000 conv=notrunc 2> /dev/null",
       "echo old > big.bin", "", {"-r"}, "ended with error level 1.", {}},
      {"damaged tar.lz4, -r", "a.tar.lz4",
       "head -c 1000000 /dev/urandom > big.bin && tar -cf - big.bin | lz4 -q > \"$A\" && "
       "printf XXXX | dd of=\"$A\" bs=1 seek=500000 conv=notrunc 2> /dev/null",
       "echo old > big.bin", "", {"-r"}, "ended with error level 66.", {}},
  };
  std::vector<UnluckyRun> all(std::begin(runs), std::end(runs));
  for (const char* limit : {"ulimit -n 48;", "ulimit -n 49;"}) {
    all.push_back({"too few descriptors, -x -p", "a.zip", deepBuild.c_str(), deepBefore.c_str(), limit, {"-x", "-p"},
                   "ended with error level 1.", deepFiles});
    all.push_back({"too few descriptors, -r -p", "a.zip", deepBuild.c_str(), deepBefore.c_str(), limit, {"-r", "-p"},
                   "ended with error level 1.", deepFiles});
  }
  ASSERT_TRUE(ToolsOnPath({"zip", "unzip", "gzip", "ar", "7z", "tar", "lz4", "bsdtar"}));
  for (const UnluckyRun& run : all) {
    ScratchDirectory dir;
    fs::create_directories(dir.File("build"));
    fs::create_directories(dir.File("target"));
    const std::string archive = dir.File(run.archive);
    auto sh = [&](const std::string& script, const std::string& where) {
      ProgramCall call;
      call.program = "/bin/sh";
      call.arguments = {"-c", script};
      call.directory = where;
      call.environment = {{"A", archive}, {"LC_ALL", "C"}};
      RunResult r = RunProgram(call);
      EXPECT_EQ(r.exitCode, 0) << run.name << ": " << script << "\n" << r.err;
    };
    sh(run.build, dir.File("build"));
    sh(run.before, dir.File("target"));
    std::vector<std::string> none;
    const auto before = UserFiles(dir.File("target"), none);
    std::string command = std::string(run.limits) + " exec tav \"$A\"";
    for (const std::string& option : run.options) command += " " + option;
    ProgramCall call;
    call.program = "/bin/sh";
    call.arguments = {"-c", command};
    call.directory = dir.File("target");
    call.environment = {{"A", archive}, {"PATH", PathWithBuiltPrograms()}};
    call.unset = {"COMSPEC", "TAVENVBLOCK"};
    RunResult r = RunProgram(call);
    const std::string said = r.out + r.err;
    std::vector<std::string> kept;
    const auto after = UserFiles(dir.File("target"), kept);
    EXPECT_NE(said.find(run.level), std::string::npos) << run.name << "\n" << said;
    // Every file of the user's is there as it was.
    for (const auto& [name, content] : before) {
      auto found = after.find(name);
      EXPECT_TRUE(found != after.end() && found->second == content) << run.name << ": " << name << "\n" << said;
    }
    // Each member is in the target, new, or in a kept directory that the
    // run named.
    for (const std::string& member : run.unpacked) {
      bool somewhere = after.count(member) && !before.count(member);
      for (const std::string& k : kept) somewhere = somewhere || fs::exists(k + "/" + member);
      EXPECT_TRUE(somewhere) << run.name << " " << run.limits << ": " << member << " is gone\n" << said;
    }
    for (const std::string& k : kept)
      EXPECT_NE(said.find("kept in " + k), std::string::npos) << run.name << " " << run.limits << "\n" << said;
  }
}

// Hostile texts: what the user typed, a name found on disk, TEMP and the
// current directory are outside input too. A line break in any of them
// would end a script line and run the rest as a command: the archive of
// every row is a self-extractor that runs itself when named at the start
// of a line (it leaves "PWNED" in the scratch directory). Each row sets up
// one run and says what it must answer.
struct TextRun {
  ScratchDirectory scratch;
  std::string directory;  // the current directory of the run
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;
  std::vector<std::string> mounted;  // file systems of the run, unmounted at its end
  std::vector<std::string> tempAfter;  // what TEMP holds after the run (all its paths): what the row put there
  std::vector<int> held;               // descriptors the row keeps open (locks) while the run lives
  std::string Path(const std::string& name) const { return scratch.File(name); }
  ~TextRun() {
    for (int fd : held) close(fd);
    for (const std::string& point : mounted) {
      ProgramCall call;
      call.program = "/usr/bin/umount";
      call.arguments = {point};
      RunProgram(call);
    }
  }
};

// TEMP on a file system of 16 pages of which only freePages are free
// (tmpfs gives each file whole pages; directories and empty files take
// none): the run's list file takes one page, each of its five answer files
// one, its script one.
void SmallTemp(TextRun& run, int freePages) {
  std::string point = run.Path("full");
  MakeDirectories(point);
  ProgramCall call;
  call.program = "/usr/bin/mount";
  call.arguments = {"-t", "tmpfs", "-o", "size=64k,mode=0777", "tmpfs", point};
  RunResult r = RunProgram(call);
  ASSERT_EQ(r.exitCode, 0) << "a small TEMP needs mount (run as root): " << r.out << r.err;
  run.mounted.push_back(point);
  WriteFile(point + "/fill", std::string(static_cast<std::size_t>(16 - freePages) * 4096, 'f'));
  run.environment["TEMP"] = point;
  run.tempAfter = {"fill"};
}

struct TextAttack {
  const char* name;
  std::function<void(TextRun&)> arrange;
  int exitCode;
  std::vector<std::string> lines;      // each a whole line of the output ("%S" the scratch path)
  bool runs = false;                   // the archive is tested all the same
  const char* program = "tav";
  std::vector<std::string> parts = {};  // each a part of standard output ("%S" the scratch path)
};

void PrintTo(const TextAttack& a, std::ostream* os) { *os << a.name; }

// A zip archive behind a shell script that leaves its mark when run: tav
// identifies it as a zip with data before it, and unzip reads it.
void MakeSelfRunningZip(TextRun& run, const std::string& path) {
  ProgramCall call;
  call.program = "/bin/sh";
  call.arguments = {"-c", "echo hello > hello.txt && zip -q z.zip hello.txt && "
                          "printf '#!/bin/sh\\ntouch \"%s\"\\nexit 0\\n' \"$MARK\" > \"$A\" && cat z.zip >> \"$A\" && "
                          "zip -q -A \"$A\" && chmod +x \"$A\" && rm z.zip hello.txt"};
  call.directory = run.Path("build");
  call.environment = {{"A", path}, {"MARK", run.Path("PWNED")}};
  MakeDirectories(call.directory);
  RunResult r = RunProgram(call);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
}

// Runs a shell script in build/ that makes a fixture; $MEMBER is the
// hostile member name.
void BuildWithShell(TextRun& run, const std::string& script, std::map<std::string, std::string> environment) {
  ProgramCall call;
  call.program = "/bin/sh";
  call.arguments = {"-c", script};
  call.directory = run.Path("build");
  environment["LC_ALL"] = "C";
  call.environment = std::move(environment);
  MakeDirectories(call.directory);
  RunResult r = RunProgram(call);
  ASSERT_EQ(r.exitCode, 0) << script << "\n" << r.out << r.err;
}

// A member name that sets the window title, clears the screen and forges
// a line of TAV's own.
const std::string kTerminalMember = "\x1b]0;owned\x07\x1b[2J\r:-) ok";
const std::string kTerminalMemberShown = "?]0;owned??[2J?:-) ok";

// h.tar in work/, its first member kTerminalMember.
void TarOfTerminalMember(TextRun& run, std::vector<std::string> arguments) {
  run.directory = run.Path("work");
  MakeDirectories(run.directory);
  BuildWithShell(run, "echo hi > \"$MEMBER\" && tar cf \"$A\" \"$MEMBER\" && rm \"$MEMBER\"",
                 {{"A", run.directory + "/h.tar"}, {"MEMBER", kTerminalMember}});
  run.arguments = std::move(arguments);
}

// The archive a.zip in the current directory, work/.
void InWork(TextRun& run, std::vector<std::string> arguments) {
  run.directory = run.Path("work");
  MakeDirectories(run.directory);
  MakeSelfRunningZip(run, run.directory + "/a.zip");
  run.arguments = std::move(arguments);
}

// The tar under a name with the C1 control CSI (U+009B) in it, on a UTF-8
// terminal.
void C1InName(TextRun& run) {
  TarOfTerminalMember(run, {"*.tar"});
  fs::rename(run.directory + "/h.tar", run.directory + "/c\xc2\x9b" "2J.tar");
  run.environment["LC_ALL"] = "C.UTF-8";
}

// Private directories in TEMP as runs leave them: killed (unlocked, with
// its script and password, answer files and list), killed with a back-up
// copy of an archive, alive (its lock held by this test), another user's,
// and one without a lock file (a program that keeps none may still use it).
void LeftByOtherRuns(TextRun& run) {
  const std::string temp = run.Path("tmp");
  for (const char* dir : {"tav-kill01", "tav-bak001", "tav-live01", "tav-user01", "tav-old001"})
    MakeDirectories(temp + "/" + dir);
  for (const char* file : {"tav-kill01/QX$0000B.BAT", "tav-kill01/TAV@TAV@.89", "tav-kill01/12345678.$FC",
                           "tav-kill01/.lock", "tav-bak001/QX$0000C.BAT", "tav-bak001/QX$0000C.BAK",
                           "tav-bak001/.lock", "tav-live01/QX$0000D.BAT", "tav-live01/.lock",
                           "tav-user01/QX$0000E.BAT", "tav-user01/.lock", "tav-old001/QX$0000F.BAT"})
    WriteFile(temp + "/" + file, "UNZIP -P secret a.zip\r\n");
  int lock = open((temp + "/tav-live01/.lock").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  run.held.push_back(lock);
  ASSERT_EQ(chown((temp + "/tav-user01").c_str(), 65534, 65534), 0) << "another user's directory needs root";
  run.tempAfter = {"tav-bak001", "tav-bak001/QX$0000C.BAK", "tav-live01",
                   "tav-live01/.lock", "tav-live01/QX$0000D.BAT", "tav-old001",
                   "tav-old001/QX$0000F.BAT", "tav-user01", "tav-user01/.lock",
                   "tav-user01/QX$0000E.BAT"};
}

const char* kLineBreakRefused = ":-( a password, output path or file mask holds a line break.";

std::vector<TextAttack> TextAttacks() {
  return {
      // A password read from a file with CR LF: the next line would begin
      // with the archive's own path.
      {"PasswordWithCr", [](TextRun& r) { InWork(r, {"a.zip", "-t", "-Gsecret\r"}); }, 2, {kLineBreakRefused}},
      {"FastPasswordWithCr", [](TextRun& r) { InWork(r, {"a.zip", "-t", "-Gsecret\r"}); }, 2, {kLineBreakRefused},
       false, "tavfast"},
      {"PasswordWithLf", [](TextRun& r) { InWork(r, {"a.zip", "-t", "-Gsecret\n" + r.Path("work/a.zip")}); }, 2,
       {kLineBreakRefused}},
      {"OutputPathWithCr", [](TextRun& r) { InWork(r, {"a.zip", "-x", "-Wout\r" + r.Path("work/a.zip")}); }, 2,
       {kLineBreakRefused}},
      {"MaskWithLf", [](TextRun& r) { InWork(r, {"a.zip", "-t", "hello.txt\n" + r.Path("work/a.zip")}); }, 2,
       {kLineBreakRefused}},
      {"ArchiveWordWithCr", [](TextRun& r) { InWork(r, {"a.zip\r", "-t"}); }, 2, {kLineBreakRefused}},
      // A name on disk with a line break is left out, and said so; the
      // other archive is tested.
      {"FoundNameWithLf",
       [](TextRun& r) {
         InWork(r, {"*.zip", "-t"});
         MakeSelfRunningZip(r, r.directory + "/b\na.zip");
       },
       1, {":-( skipped, its name holds a line break or control character: b?a.zip"}, true},
      // TEMP with a line break is not used: TMPDIR is.
      {"TempWithLf",
       [](TextRun& r) {
         InWork(r, {"a.zip", "-t"});
         MakeDirectories(r.Path("t\n" + r.Path("work/a.zip")));
         MakeDirectories(r.Path("tmpdir"));
         r.environment["TEMP"] = r.Path("t\n" + r.Path("work/a.zip"));
         r.environment["TMPDIR"] = r.Path("tmpdir");
       },
       1, {":-( temporary directory refused: its path holds a line break: %S/t?%S/work/a.zip"}, true},
      // A current directory with a line break: the script writer refuses
      // every line that would hold one, whatever brought it in.
      {"CurrentDirectoryWithLf",
       [](TextRun& r) {
         r.directory = r.Path("w\nx");
         MakeDirectories(r.directory + "/x");
         MakeSelfRunningZip(r, r.directory + "/a.zip");
         MakeSelfRunningZip(r, r.directory + "/x/a.zip");
         r.arguments = {"a.zip", "-t"};
       },
       1, {":-( test refused: a line of its script would hold a line break !"}},
      // Control bytes from a file reach the terminal as "?": a tar's first
      // member, a gzip's stored name, a member's name in "unpacked into",
      // a C1 control in a file's own name on a UTF-8 terminal. --json keeps
      // the exact bytes in its escapes.
      {"TarMemberInDescription", [](TextRun& r) { TarOfTerminalMember(r, {"h.tar"}); }, 1, {}, false, "tav",
       {"file structure  : TAR archive, GNU format, first member " + kTerminalMemberShown + " (file)\n"}},
      {"GzipStoredNameInDescription",
       [](TextRun& r) {
         r.directory = r.Path("work");
         MakeDirectories(r.directory);
         BuildWithShell(r, "echo hi > \"$MEMBER\" && gzip -N \"$MEMBER\" && mv \"$MEMBER.gz\" \"$A\"",
                        {{"A", r.directory + "/h.gz"}, {"MEMBER", kTerminalMember}});
         r.arguments = {"h.gz"};
       },
       1, {}, false, "tav", {"stored name " + kTerminalMemberShown}},
      {"MemberNameUnpackedInto",
       [](TextRun& r) {
         TarOfTerminalMember(r, {"h.tar", "-x", "--fresh", "-W" + r.Path("target")});
       },
       1, {}, false, "tav", {"unpacked into   : %S/target/" + kTerminalMemberShown + "\n"}},
      {"C1InFoundNameOnUtf8",
       C1InName,
       1, {}, false, "tav", {"processing file : %S/work/c?2J.tar\n"}},
      {"FastC1InFoundNameOnUtf8",
       C1InName,
       1, {}, false, "tavfast", {"processing file : %S/work/c?2J.tar\n"}},
      // A full TEMP: no script, answer file or list is ever used cut. The
      // script that cannot be written runs nothing and the action fails; a
      // list that cannot be written finds nothing, and says why.
      {"ScriptCannotBeWritten",
       [](TextRun& r) {
         InWork(r, {"a.zip", "-t"});
         SmallTemp(r, 6);
       },
       1,
       {":-( temporary files cannot be written in %S/full/tav-*: No space left on device",
        ":-( matched 1 files, prepared 0 file tests"}},
      {"ScriptCannotBeWrittenJson",
       [](TextRun& r) {
         InWork(r, {"a.zip", "-t", "--json"});
         SmallTemp(r, 6);
       },
       1, {}, false, "tav", {"\"result\":\"temporary files not written\",\"program\":null,\"error_level\":null}"}},
      {"AnswerFileCannotBeWritten",
       [](TextRun& r) {
         InWork(r, {"a.zip", "-t"});
         SmallTemp(r, 2);
       },
       1, {":-( temporary files cannot be written in %S/full/tav-*: No space left on device"}},
      {"ListCannotBeWritten",
       [](TextRun& r) {
         InWork(r, {"a.zip", "-t"});
         SmallTemp(r, 0);
       },
       3,
       {":-( temporary files cannot be written in %S/full/tav-*: No space left on device",
        ":-( no archived files found."}},
      // A COMSPEC that names no program: nothing can run, and the action
      // fails aloud.
      {"ComspecNamesNoProgram",
       [](TextRun& r) {
         InWork(r, {"a.zip", "-t"});
         r.environment["COMSPEC"] = r.Path("no/such/shell");
       },
       1, {":-( command interpreter %S/no/such/shell not found !", ":-( matched 1 files, prepared 0 file tests"}},
      {"ComspecNamesNoProgramJson",
       [](TextRun& r) {
         InWork(r, {"a.zip", "-t", "--json"});
         r.environment["COMSPEC"] = "nosuchshell";
       },
       1, {}, false, "tav", {"\"result\":\"no command interpreter\",\"program\":null,\"error_level\":null}"}},
      // A run killed with SIGKILL leaves its script, password included: the
      // next run removes what such runs left in its TEMP, never what a run
      // that lives or another user holds, nor a back-up copy of an archive.
      {"LeftByKilledRuns",
       [](TextRun& r) {
         InWork(r, {"a.zip", "-t"});
         LeftByOtherRuns(r);
       },
       1, {}, true},
      // While a run lives its directory's lock is held (the interpreter
      // stands in for the unarchiver and tries to take it).
      {"RunHoldsItsLock",
       [](TextRun& r) {
         InWork(r, {"a.zip", "-t"});
         WriteFile(r.Path("shell"), "#!/bin/sh\nfor d in \"$TEMP\"/tav-*; do\n"
                                    "  if [ -e \"$d/.lock\" ] && ! flock -n \"$d/.lock\" true; then echo lock held; fi\n"
                                    "done\n");
         chmod(r.Path("shell").c_str(), 0755);
         r.environment["COMSPEC"] = r.Path("shell");
       },
       1, {"lock held"}},
      {"JsonKeepsExactEscapes", [](TextRun& r) { TarOfTerminalMember(r, {"h.tar", "--json"}); }, 1, {}, false,
       "tav", {"first member \\u001b]0;owned\\u0007\\u001b[2J\\u000d:-) ok (file)\""}},
  };
}

class HostileText : public ::testing::TestWithParam<TextAttack> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ToolsOnPath({"zip", "unzip", "tar", "gzip", "flock"}));
  }
};

// A line with "*" for any run of characters (the run's own directory name).
bool Matches(std::string_view pattern, std::string_view text) {
  std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == text;
  if (text.substr(0, star) != pattern.substr(0, star)) return false;
  for (std::size_t at = star; at <= text.size(); ++at)
    if (Matches(pattern.substr(star + 1), text.substr(at))) return true;
  return false;
}

std::string WithScratch(std::string line, const std::string& scratch) {
  for (std::size_t at; (at = line.find("%S")) != std::string::npos;) line.replace(at, 2, scratch);
  return line;
}

TEST_P(HostileText, RunsNoCommandFromATextAndSaysWhy) {
  const TextAttack& attack = GetParam();
  TextRun run;
  MakeDirectories(run.Path("tmp"));
  run.environment = {{"TEMP", run.Path("tmp")}, {"PATH", PathWithBuiltPrograms()}};
  attack.arrange(run);
  if (HasFatalFailure()) return;
  ProgramCall call;
  call.program = attack.program;
  call.arguments = run.arguments;
  call.directory = run.directory;
  call.environment = run.environment;
  call.unset = {"TAVENVBLOCK"};
  if (!run.environment.count("COMSPEC")) call.unset.push_back("COMSPEC");
  RunResult r = RunProgram(call);
  // Nothing of the run is left in TEMP, whatever failed.
  std::vector<std::string> left;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(run.environment["TEMP"], error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error))
    left.push_back(fs::relative(it->path(), run.environment["TEMP"]).string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, run.tempAfter) << r.out << r.err;
  EXPECT_EQ(r.exitCode, attack.exitCode) << r.out << r.err;
  EXPECT_FALSE(FileExists(run.Path("PWNED"))) << "a text ran as a command\n" << r.out << r.err;
  // Shown with "?" in place of the line break: every line is one line.
  std::vector<std::string> lines = Lines(r.out);
  for (const std::string& expected : attack.lines) {
    std::string line = WithScratch(expected, run.scratch.path);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return Matches(line, l); }))
        << line << "\n" << r.out << r.err;
  }
  for (const std::string& part : attack.parts) {
    std::string expected = WithScratch(part, run.scratch.path);
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out << r.err;
  }
  // No byte from a file or a name drives the terminal.
  for (const std::string* stream : {&r.out, &r.err})
    for (char c : *stream)
      EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F)
          << "control byte " << static_cast<int>(c) << " in the output\n" << r.out << r.err;
  bool tested = r.out.find("No errors detected") != std::string::npos;
  EXPECT_EQ(tested, attack.runs) << r.out << r.err;
}

std::string TextAttackName(const ::testing::TestParamInfo<TextAttack>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Texts, HostileText, ::testing::ValuesIn(TextAttacks()), TextAttackName);

}  // namespace
}  // namespace tavtest
