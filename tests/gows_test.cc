// Black-box tests: the built gows, run in temporary workspaces with a
// controlled PATH and environment, the probe standing in for the command.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "harness.h"

using namespace harness;
using Strings = std::vector<std::string>;

namespace {

// The program name in this text is the argument zero an Invocation starts with, so tests that
// leave argv0 alone can compare against it whole. A test that sets its own argv0 has to spell the
// usage text out.
const std::string kUsage = std::string("Usage of ") + GOWS_BINARY +
                           ":\n  -no-src\n    \tIf src folder has to be skipped\n";

// --- The default mode ------------------------------------------------------

TEST_F(Gows, TypicalRunSetsGopathCreatesPkgAndBecomesTheCommand) {
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src/hello");
  makeDirs(ws + "/bin");
  // The -no-src here follows the command name, where option parsing has ended: it must reach the
  // command as a plain argument and must not switch off the workspace steps.
  Invocation inv = in(ws + "/src/hello", {"tool", "install", "-no-src"});
  inv.env.push_back("PROBE_EXIT=7");
  inv.input = "from stdin";
  inv.umask = 027;
  Outcome o = run(inv);

  EXPECT_EQ(o.status, 7);  // the command's own status
  EXPECT_EQ(logMessages(o.err), (Strings{"Setting GOPATH: " + ws, "Creating directory pkg"}));
  ASSERT_TRUE(o.probeRan()) << o.err;
  EXPECT_EQ(o.field("pid"), std::to_string(o.pid));  // replaced in place
  EXPECT_EQ(o.argv(), (Strings{"tool", "install", "-no-src"}));
  EXPECT_EQ(o.var("GOPATH"), ws);
  EXPECT_EQ(o.field("cwd"), ws + "/src/hello");
  EXPECT_EQ(o.field("stdin"), "from stdin");
  EXPECT_TRUE(isDir(ws + "/pkg"));
  EXPECT_EQ(modeOf(ws + "/pkg"), 0750u);  // 0777 under the umask
  EXPECT_FALSE(exists(ws + "/src/pkg"));
}

TEST_F(Gows, CreatesWhatIsMissingInOrderAndNothingElse) {
  // The umask and createdMode belong together: the defaults pair 022 with 0777 & ~022 = 0755, and
  // a case that sets one sets the other. pkgIsDir and binIsDir are judged with links followed, so
  // a link to a directory counts as one.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> prepare;
    Strings wantLog;  // after the GOPATH line
    bool pkgIsDir, binIsDir;
    unsigned umask = 022;
    unsigned createdMode = 0755;  // of each directory that this run makes
  };
  const Case cases[] = {
      {"both missing", [](const std::string&) {},
       {"Creating directory pkg", "Creating directory bin"}, true, true},
      // Exactly 0777 less the umask, whatever the umask.
      {"both missing, umask 000", [](const std::string&) {},
       {"Creating directory pkg", "Creating directory bin"}, true, true, 0, 0777},
      {"both missing, umask 077", [](const std::string&) {},
       {"Creating directory pkg", "Creating directory bin"}, true, true, 077, 0700},
      {"both present",
       [](const std::string& ws) { makeDirs(ws + "/pkg"); makeDirs(ws + "/bin"); }, {}, true, true},
      {"pkg a regular file", [](const std::string& ws) { writeFile(ws + "/pkg", "x"); },
       {"Creating directory bin"}, false, true},
      {"bin a link to a directory",
       [](const std::string& ws) { makeDirs(ws + "/elsewhere"); ASSERT_EQ(::symlink("elsewhere", (ws + "/bin").c_str()), 0); },
       {"Creating directory pkg"}, true, true},
      {"pkg a dangling link",
       [](const std::string& ws) { ASSERT_EQ(::symlink("nowhere", (ws + "/pkg").c_str()), 0); },
       // The link's target is missing, so a directory is asked for; making
       // it over the link fails, and that failure is ignored.
       {"Creating directory pkg", "Creating directory bin"}, false, true},
      {"pkg a link loop, which cannot be looked up",
       [](const std::string& ws) { ASSERT_EQ(::symlink("pkg", (ws + "/pkg").c_str()), 0); },
       {"Creating directory bin"}, false, true},
      {"pkg a read-only file, bin a dangling link, files below src",
       [](const std::string& ws) {
         // Mode, size, modification time and content enter the snapshot, so rewriting this file or
         // changing its mode would show up as "~pkg".
         writeFile(ws + "/pkg", "not a directory", 0400);
         ASSERT_EQ(::symlink("nowhere", (ws + "/bin").c_str()), 0);
         writeFile(ws + "/src/a/keep", "content");
       },
       {"Creating directory bin"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh directory for each case, since pkg and bin left over from one would change what the
    // next has to create.
    TempDir t;
    std::string ws = t / "ws";
    makeDirs(ws + "/src/a/b");
    c.prepare(ws);
    Invocation inv = in(ws + "/src/a/b", {"tool"});
    inv.umask = c.umask;
    // Taken after prepare, so the case's own setup does not count as a change. It lists what lies
    // below ws and not ws itself, whose modification time moves when pkg or bin is added.
    auto before = snapshot(ws);
    Outcome o = run(inv);
    Strings want{"Setting GOPATH: " + ws};
    want.insert(want.end(), c.wantLog.begin(), c.wantLog.end());
    EXPECT_EQ(logMessages(o.err), want);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.probeRan());
    EXPECT_EQ(isDir(ws + "/pkg"), c.pkgIsDir);
    EXPECT_EQ(isDir(ws + "/bin"), c.binIsDir);
    // Collects the additions that difference() should report. The log order is pkg, then bin,
    // while difference() walks a sorted map, hence the sort below: "+bin", "+pkg".
    Strings made;
    for (const std::string& line : c.wantLog) {
      std::string name = line.substr(line.rfind(' ') + 1);
      // Over a dangling link the message appears but no directory does, so such a name must not be
      // expected among the additions.
      if (isDir(ws + "/" + name)) {  // announced and made
        EXPECT_EQ(modeOf(ws + "/" + name), c.createdMode) << name;
        made.push_back("+" + name);
      }
    }
    // Nothing else is created, changed or removed, whatever was there.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(difference(before, snapshot(ws)), made);
  }
}

TEST_F(Gows, FindsTheRootAtTheFirstWholeSrcComponent) {
  struct Case {
    std::string cwd;   // below tmp
    std::string root;  // below tmp
  };
  // In a/src/b/src/c the first src wins and the root is a. In a/mysrc/b/src/c the src inside mysrc
  // is not a whole component, so the search goes on to the later one and the root is a/mysrc/b.
  const Case cases[] = {
      {"ws/src/hello/app", "ws"},
      {"ws/src", "ws"},
      {"a/src/b/src/c", "a"},
      {"a/mysrc/b/src/c", "a/mysrc/b"},
      {"a/srcs/src/x", "a/srcs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cwd);
    makeDirs(tmp / c.cwd);
    Outcome o = run(in(tmp / c.cwd, {"tool"}));
    EXPECT_EQ(o.status, 0);
    Strings log = logMessages(o.err);
    ASSERT_FALSE(log.empty());
    // Two cases share the root ws. By the second its pkg and bin exist and are no longer
    // announced, so the first line alone is compared.
    EXPECT_EQ(log[0], "Setting GOPATH: " + (tmp / c.root));
    EXPECT_EQ(o.var("GOPATH"), tmp / c.root);
    EXPECT_TRUE(isDir(tmp / c.root + "/pkg"));
    EXPECT_TRUE(isDir(tmp / c.root + "/bin"));
  }
}

TEST_F(Gows, DirectoryWithItsOwnSrcIsTheRoot) {
  const std::pair<const char*, std::function<void(const std::string&)>> kinds[] = {
      {"src a directory", [](const std::string& ws) { makeDirs(ws + "/src"); }},
      {"src a file", [](const std::string& ws) { writeFile(ws + "/src", ""); }},
      // A src that cannot be looked up is taken to be there.
      {"src a link loop", [](const std::string& ws) { ASSERT_EQ(::symlink("src", (ws + "/src").c_str()), 0); }},
  };
  for (const auto& [kind, make] : kinds) {
    SCOPED_TRACE(kind);
    TempDir t;
    std::string ws = t / "mysrc";  // "src" inside a component is no marker
    makeDirs(ws);
    make(ws);
    Outcome o = run(in(ws, {"tool"}));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(logMessages(o.err), preparedLog(ws));
    EXPECT_EQ(o.var("GOPATH"), ws);
  }
}

TEST_F(Gows, NoWorkspaceIsFatalAndTouchesNothing) {
  for (const char* dir : {"plain", "u/mysrc/app", "u/srcs/x"}) {
    SCOPED_TRACE(dir);
    makeDirs(tmp / dir);
    Invocation inv = in(tmp / dir, {"tool"});
    inv.env.push_back("GOPATH=/caller");
    auto before = snapshot(tmp.path());
    Outcome o = run(inv);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(logMessages(o.err), Strings{kLayoutFatal});
    EXPECT_FALSE(o.probeRan());
    // Not below the directory, not beside the component that holds "src".
    EXPECT_EQ(difference(before, snapshot(tmp.path())), Strings{});
  }
}

TEST_F(Gows, WorkspaceAtTheFileSystemRootHasTheRootSlash) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to change the root directory";
  if (!GOWS_STATIC_BINARY) GTEST_SKIP() << "needs statically linked binaries inside the changed root";
  if (emulated()) GTEST_SKIP() << "qemu-user, which runs gows, is not inside the changed root";
  makeDirs(tmp / "src/app");
  makeDirs(tmp / "bin");
  std::filesystem::copy_file(GOWS_BINARY, tmp / "gows");
  Invocation inv;
  inv.argv0 = "gows";
  inv.args = {"tool"};
  // Both paths are written as gows sees them after the chroot, where tmp is /. The tools directory
  // has to lie right below tmp for /tools to name it.
  inv.env = {"PATH=/tools", "PWD=/src/app"};
  std::string root = tmp.path();
  // Runs in the forked child just before execve, so the program path /gows is looked up under the
  // new root and means the copy made above. The chdir has to follow the chroot, because a change
  // of root leaves the working directory where it was.
  inv.inChild = [root] {
    if (::chroot(root.c_str()) != 0 || ::chdir("/src/app") != 0) ::_exit(126);
  };
  inv.program = "/gows";
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(logMessages(o.err), (Strings{"Setting GOPATH: /", "Creating directory pkg"}));
  // Cutting /src/app before its src component leaves an empty text, so this root is a case of its
  // own and has to come out as "/".
  EXPECT_EQ(o.var("GOPATH"), "/");
  EXPECT_TRUE(isDir(tmp / "pkg"));
}

// --- The working directory --------------------------------------------------

TEST_F(Gows, WorkingDirectoryFollowsPwdOnlyWhenItNamesTheSameDirectory) {
  std::string real = tmp / "real";
  makeDirs(real + "/src/x");  // the resolved path holds no workspace marker
  makeDirs(tmp / "ws/src");
  ASSERT_EQ(::symlink((real + "/src/x").c_str(), (tmp / "ws/src/link").c_str()), 0);
  // The runs start in one directory that has two names: ws/src/link, whose root is ws, and
  // real/src/x, whose root is real. The root in the log therefore tells whether gows took the name
  // from PWD or the resolved one.
  std::string linked = tmp / "ws/src/link";

  struct Case {
    const char* name;
    std::optional<std::string> pwd;
    std::string root;
  };
  // A PWD that is accepted is used as written: ws/./src/link names the working directory, and
  // cutting it before src leaves ws/. with its dot. A PWD that is refused gives way to the
  // resolved path, hence real.
  const Case cases[] = {
      {"PWD through the link", linked, tmp / "ws"},
      {"PWD through the link, dot components", tmp / "ws/./src/link", tmp / "ws/."},
      {"PWD naming another directory", tmp / "ws/src", real},
      {"relative PWD", std::string("ws/src/link"), real},
      // Relative texts that do name the working directory are still not
      // taken: the result is always an absolute path.
      {"PWD of a dot", std::string("."), real},
      {"relative PWD naming the same directory", std::string("../x"), real},
      {"PWD that does not exist", tmp / "nowhere/src/x", real},
      {"empty PWD", std::string(), real},
      {"no PWD", std::nullopt, real},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Invocation inv = in(linked, {"tool"});
    inv.env = {"PATH=" + tools};
    if (c.pwd) inv.env.push_back("PWD=" + *c.pwd);
    Outcome o = run(inv);
    EXPECT_EQ(o.status, 0);
    Strings log = logMessages(o.err);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "Setting GOPATH: " + c.root);
  }
}

TEST_F(Gows, DeletedWorkingDirectoryIsFatal) {
  std::string gone = tmp / "ws/src/gone";
  makeDirs(gone);
  Invocation inv = in(gone, {"tool"});
  // run() calls inChild after its own chdir, so the child stands in the directory when it goes and
  // gows starts in one without a name. Removed any earlier, it would make that chdir fail instead.
  inv.inChild = [gone] { ::rmdir(gone.c_str()); };
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(logMessages(o.err), Strings{"getwd: no such file or directory"});
  EXPECT_FALSE(o.probeRan());
  EXPECT_FALSE(exists(tmp / "ws/pkg"));
}

TEST_F(Gows, UnsearchableWorkingDirectoryIsFatal) {
  std::string dir = tmp / "ws/src/locked";
  makeDirs(dir);
  ::chmod((tmp / "ws").c_str(), 0755);
  ::chmod((tmp / "ws/src").c_str(), 0755);
  Invocation inv = in(dir, {"tool"});
  withoutPermissionBypass(inv);
  SKIP_IF_OTHER_USER_SHUT_OUT(inv);
  // Mode 0 is set once the child has switched user and changed into the directory; set before, it
  // would already stop the chdir.
  inv.inChild = [dir] { ::chmod(dir.c_str(), 0); };
  ::chmod(dir.c_str(), 0700);
  // The child may change the mode because it owns the directory. As root the test hands it to
  // kNobody, whom the child becomes; otherwise it is already the caller's and a failed chown does
  // not matter.
  ASSERT_TRUE(::chown(dir.c_str(), kNobody, kNobody) == 0 || ::geteuid() != 0);
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 1);
  // Looking up "." needs search permission on the directory itself, which mode 0 denies even to
  // its owner.
  EXPECT_EQ(logMessages(o.err), Strings{"stat .: permission denied"});
  EXPECT_FALSE(exists(tmp / "ws/pkg"));
}

// --- -no-src ------------------------------------------------------------------

TEST_F(Gows, NoSrcRunsTheCommandAndNothingElse) {
  makeDirs(tmp / "ws/src/a");
  struct Case {
    Strings args;
    Strings argv;
  };
  // Options are read from the left and the last -no-src wins, so -no-src=false followed by -no-src
  // leaves the mode on. A "--" ends the options and is dropped, and whatever follows the command
  // name goes to it unread.
  const Case cases[] = {
      {{"-no-src", "tool", "build", "./..."}, {"tool", "build", "./..."}},
      {{"--no-src", "--", "tool", "env"}, {"tool", "env"}},
      {{"-no-src=true", "tool", "-no-src"}, {"tool", "-no-src"}},
      {{"-no-src=false", "-no-src", "tool"}, {"tool"}},
  };
  for (const Case& c : cases) {
    for (bool callerGopath : {true, false}) {
      SCOPED_TRACE(c.args[0] + (callerGopath ? " with GOPATH" : " without GOPATH"));
      for (const char* cwd : {"ws/src/a", "."}) {  // in a workspace and outside any
        Invocation inv = in(tmp / cwd, c.args);
        if (callerGopath) inv.env.push_back("GOPATH=/caller");
        Outcome o = run(inv);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(o.argv(), c.argv);
        EXPECT_EQ(o.var("GOPATH"), callerGopath ? std::optional<std::string>("/caller") : std::nullopt);
      }
      EXPECT_FALSE(exists(tmp / "ws/pkg"));
      EXPECT_FALSE(exists(tmp / "ws/bin"));
    }
  }
}

TEST_F(Gows, DefaultModeRunsTheWordsLeftAfterTheOptions) {
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src/a");
  for (const Strings& args : {Strings{"-no-src=false", "tool", "go"}, Strings{"--", "tool", "go"},
                              Strings{"-no-src=0", "--", "tool", "go"}}) {
    SCOPED_TRACE(args[0]);
    Outcome o = run(in(ws + "/src/a", args));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.argv(), (Strings{"tool", "go"}));
    EXPECT_EQ(o.var("GOPATH"), ws);
    Strings log = logMessages(o.err);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "Setting GOPATH: " + ws);
  }
}

// --- Option errors ----------------------------------------------------------

TEST_F(Gows, OptionProblemsPrintTheMessageAndUsageAndExit2) {
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src/a");
  struct Case {
    Strings args;
    std::string message;  // before the usage text
  };
  // Help ends with status 2, whatever value it carries or words follow it. Reported option names
  // have one dash and no value, so --verbose becomes -verbose and -x=1 becomes -x. In the quoted
  // value, bytes that cannot be printed appear as escapes: the byte 0xff turns into the four
  // characters \xff.
  const Case cases[] = {
      {{"-h"}, ""},
      {{"--help", "tool"}, ""},
      {{"-help=nonsense"}, ""},
      {{"-no-src", "--h", "tool"}, ""},
      {{"---no-src", "tool"}, "bad flag syntax: ---no-src\n"},
      {{"-=x", "tool"}, "bad flag syntax: -=x\n"},
      {{"-x=1", "tool"}, "flag provided but not defined: -x\n"},
      {{"--verbose", "tool"}, "flag provided but not defined: -verbose\n"},
      {{"-no-src=maybe", "tool"},
       "invalid boolean value \"maybe\" for -no-src: parsing \"maybe\": invalid syntax\n"},
      {{"-no-src=\x01\xff", "tool"},
       "invalid boolean value \"\\x01\\xff\" for -no-src: parsing \"\\x01\\xff\": invalid syntax\n"},
      // Nothing to run at all.
      {{}, "no command to run\n"},
      {{"-no-src"}, "no command to run\n"},
      {{"--"}, "no command to run\n"},
      {{"-no-src=false", "--"}, "no command to run\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(no arguments)" : c.args[0]);
    Outcome o = run(in(ws + "/src/a", c.args));
    EXPECT_EQ(o.status, 2);
    // Compared whole rather than through logMessages: these texts have no time stamp, and nothing
    // else may stand before or after them.
    EXPECT_EQ(o.err, c.message + kUsage);
    EXPECT_EQ(o.out, "");
  }
  // ws/src/a is a valid workspace, so pkg or bin would be here if the workspace steps came before
  // the check of the options.
  EXPECT_FALSE(exists(ws + "/pkg"));
  EXPECT_FALSE(exists(ws + "/bin"));
}

TEST_F(Gows, UsageNamesTheProgramAsInvoked) {
  Invocation inv = in(tmp.path(), {"-h"});
  inv.argv0 = "some/odd name";
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "Usage of some/odd name:\n  -no-src\n    \tIf src folder has to be skipped\n");
}

// --- Finding the command ----------------------------------------------------

TEST_F(Gows, SearchesPathInOrderForAnExecutableFile) {
  std::string a = tmp / "a", b = tmp / "b", c = tmp / "c";
  makeDirs(a + "/cmd");                       // a directory of that name
  writeFile(b + "/cmd", "#!/bin/sh\n", 0644);  // no execute bit
  installProbe(c + "/cmd");
  Invocation inv = in(tmp.path(), {"-no-src", "cmd", "x"});
  // The / operator binds tighter than +, so both tmp / "..." are complete before they are joined.
  // Since c is absolute, "/." + c + "//" yields an element of the form /./path//, which still has
  // to lead to the probe. in() puts PATH at env[0], which is overwritten here.
  inv.env[0] = "PATH=" + tmp / "nowhere" + ":" + tmp / "a" + "/:" + b + ":/." + c + "//:" + tools;
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.argv(), (Strings{"cmd", "x"}));  // argument zero as typed
  EXPECT_EQ(o.err, "");
}

TEST_F(Gows, PathCandidatesAreCleanedBeforeTheyAreLookedUp) {
  // link -> real/sub, so "link/.." is real to the system but the directory
  // holding the link when cleaned as text: the candidate is the latter.
  makeDirs(tmp / "real/sub");
  ASSERT_EQ(::symlink((tmp / "real/sub").c_str(), (tmp / "link").c_str()), 0);
  writeFile(tmp / "real/bin/cmd", "#!/bin/sh\nexit 9\n", 0755);
  struct Case {
    const char* name;
    bool besideTheLink;  // a program at tmp/bin/cmd
    int status;
    Strings log;
  };
  const Case cases[] = {
      {"the program beside the link's parent runs", true, 0, {}},
      {"the one beside the link's target is never found", false, 1,
       {"exec: \"cmd\": executable file not found in $PATH"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(tmp / "bin/cmd");
    if (c.besideTheLink) installProbe(tmp / "bin/cmd");
    Invocation inv = in(tmp.path(), {"-no-src", "cmd"});
    // Cleaned as text, link/.. cancels out and the element becomes tmp/bin. Followed by the
    // system, the link leads to real/sub, whose parent is real, and the same text would mean
    // real/bin.
    inv.env[0] = "PATH=" + tmp / "link/../bin";
    Outcome o = run(inv);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.probeRan(), c.besideTheLink);
    EXPECT_EQ(logMessages(o.err), c.log);
  }
}

TEST_F(Gows, AnyExecuteBitMakesTheFileTheProgram) {
  // Group or other alone is enough for the search. The file is the caller's,
  // so the system then runs it for root and refuses it to anyone else (the
  // owner's bits apply to the owner): either way it is the program chosen,
  // never "not found".
  const bool root = ::geteuid() == 0;
  for (unsigned mode : {0610u, 0601u}) {
    for (bool withSlash : {false, true}) {
      // to_string prints the mode in decimal, so a failure reads 392 for 0610 and 385 for 0601.
      SCOPED_TRACE(std::to_string(mode) + (withSlash ? " named with a slash" : " along PATH"));
      TempDir t;
      std::string dir = t / "cmds";
      installProbe(dir + "/cmd");
      ::chmod((dir + "/cmd").c_str(), mode);
      Invocation inv = in(t.path(), {"-no-src", withSlash ? dir + "/cmd" : "cmd", "x"});
      inv.env[0] = "PATH=" + dir;
      Outcome o = run(inv);
      if (root) {
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(o.probeRan());
      } else {
        EXPECT_EQ(o.status, 1);
        // The bare message comes from the failed execve. A refusal by the search would begin with
        // exec: and the quoted name.
        EXPECT_EQ(logMessages(o.err), Strings{"permission denied"});
      }
    }
  }
}

TEST_F(Gows, EmptyPathElementMeansTheWorkingDirectory) {
  installProbe(tmp / "here/cmd");
  // The empty element stands last, first and in the middle in turn; "." and "./" name the same
  // directory outright.
  for (const char* path : {"", "/nowhere:", ":/nowhere", "/nowhere::/nowhere2", ".", "./"}) {
    SCOPED_TRACE(path);
    Invocation inv = in(tmp / "here", {"-no-src", "cmd"});
    inv.env[0] = std::string("PATH=") + path;
    Outcome o = run(inv);
    if (std::string(path).empty()) {
      // An empty PATH has no elements at all.
      EXPECT_EQ(o.status, 1);
      EXPECT_EQ(logMessages(o.err), Strings{"exec: \"cmd\": executable file not found in $PATH"});
    } else {
      EXPECT_EQ(o.status, 0) << o.err;
      EXPECT_EQ(o.argv(), Strings{"cmd"});
    }
  }
}

TEST_F(Gows, CommandNotFoundOrNotRunnableIsFatal) {
  makeDirs(tmp / "dir");
  writeFile(tmp / "plain", "data", 0644);
  writeFile(tmp / "garbage", "\x01\x02garbage", 0755);
  makeDirs(tmp / "cmds/dir");
  writeFile(tmp / "cmds/plain", "echo hi\n", 0644);
  // The literal is split because a hex escape takes in as many hex digits as follow: unsplit, the
  // E would be read as part of the escape.
  writeFile(tmp / "cmds/unknown", "\x7f" "ELF-not-really", 0755);
  writeFile(tmp / "cmds/empty", "", 0755);
  struct Case {
    Strings env;
    std::string name;
    std::string message;
  };
  const std::string p = tmp.path(), c = tmp / "cmds";
  // A name with a slash is reported with the reason for that file: a directory or a missing
  // execute bit is permission denied, while a failed stat is quoted with its cause. A name looked
  // up along PATH gives the same "not found" for dir and plain as for nosuch, as candidates that
  // do not fit are passed over.
  const Case cases[] = {
      {{"PATH=" + tools}, "nosuch", "exec: \"nosuch\": executable file not found in $PATH"},
      {{}, "tool", "exec: \"tool\": executable file not found in $PATH"},
      {{"PATH=" + tools}, "no\tsuch\n", "exec: \"no\\tsuch\\n\": executable file not found in $PATH"},
      {{"PATH=" + tools}, p + "/dir", "exec: \"" + p + "/dir\": permission denied"},
      {{"PATH=" + tools}, p + "/plain", "exec: \"" + p + "/plain\": permission denied"},
      {{"PATH=" + tools}, p + "/missing",
       "exec: \"" + p + "/missing\": stat " + p + "/missing: no such file or directory"},
      {{"PATH=" + tools}, p + "/plain/x",
       "exec: \"" + p + "/plain/x\": stat " + p + "/plain/x: not a directory"},
      {{"PATH=" + tools}, p + "/garbage", "exec format error"},
      // Along a PATH that holds them, named with a slash or not.
      {{"PATH=" + c}, c + "/dir", "exec: \"" + c + "/dir\": permission denied"},
      {{"PATH=" + c}, c + "/plain", "exec: \"" + c + "/plain\": permission denied"},
      {{"PATH=" + c}, c + "/unknown", "exec format error"},
      {{"PATH=" + c}, c + "/empty", "exec format error"},
      {{"PATH=" + c}, "dir", "exec: \"dir\": executable file not found in $PATH"},
      {{"PATH=" + c}, "plain", "exec: \"plain\": executable file not found in $PATH"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Invocation inv = in(p, {"-no-src", k.name});
    inv.env = k.env;
    Outcome o = run(inv);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(logMessages(o.err), Strings{k.message});
    EXPECT_FALSE(o.probeRan());
  }
}

TEST_F(Gows, NameWithASlashIsUsedAsItStands) {
  installProbe(tmp / "ws/src/a/run");
  Outcome o = run(in(tmp / "ws/src/a", {"./run", "x"}));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.argv(), (Strings{"./run", "x"}));
}

TEST_F(Gows, ProgramFileLargerThanTwoGibRuns) {
  // A 32-bit stat fails on a size that needs more than 31 bits. A sparse
  // file takes no room: a real script, then nothing up to 3 GiB.
  std::string ws = tmp / "ws", big = tmp / "big";
  makeDirs(ws + "/src/a");
  makeDirs(big);
  writeFile(big + "/bigcmd", "#!/bin/sh\nexit 7\n", 0755);
  // 3 << 30 is 3221225472, past the 2147483647 that 31 bits can hold. The left operand is an off_t
  // because the shift would overflow an int.
  ASSERT_EQ(::truncate((big + "/bigcmd").c_str(), off_t{3} << 30), 0);
  const std::pair<const char*, Strings> ways[] = {
      {"by its path", {"-no-src", big + "/bigcmd"}},
      {"along PATH", {"-no-src", "bigcmd"}},
      {"along PATH, in a workspace", {"bigcmd"}},
  };
  for (const auto& [how, args] : ways) {
    SCOPED_TRACE(how);
    Invocation inv = in(ws + "/src/a", args);
    inv.env[0] = "PATH=" + big;
    Outcome o = run(inv);
    // The shell ends at exit 7 and does not get to the zero bytes. 7 also cannot be mistaken for
    // gows's own failures, which these tests expect as 1 or 2.
    EXPECT_EQ(o.status, 7) << o.err;
  }
}

TEST_F(Gows, WorkspaceStepsStayWhenTheCommandIsNotFound) {
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src/a");
  Outcome o = run(in(ws + "/src/a", {"nosuch"}));
  EXPECT_EQ(o.status, 1);
  // The order of the lines shows that the command is looked up after the workspace is prepared,
  // and a failed lookup undoes none of it.
  EXPECT_EQ(logMessages(o.err),
            (Strings{"Setting GOPATH: " + ws, "Creating directory pkg", "Creating directory bin",
                     "exec: \"nosuch\": executable file not found in $PATH"}));
  EXPECT_TRUE(isDir(ws + "/pkg"));
  EXPECT_TRUE(isDir(ws + "/bin"));
}

TEST_F(Gows, OwnerOnlyExecutableRunByAnotherUserIsRefusedAtExec) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start the case as another user";
  std::string bin = tmp / "owner";
  installProbe(bin + "/cmd");
  ::chmod((bin + "/cmd").c_str(), 0700);  // root's alone
  Invocation inv = in(tmp.path(), {"-no-src", "cmd"});
  inv.env[0] = "PATH=" + bin;
  inv.asUser = kNobody;
  SKIP_IF_OTHER_USER_SHUT_OUT(inv);
  Outcome o = run(inv);
  EXPECT_EQ(o.status, 1);
  // The search looks for an execute bit and finds the owner's; who is asking is weighed by execve,
  // so the message lacks the exec: prefix of a failed search.
  EXPECT_EQ(logMessages(o.err), Strings{"permission denied"});
}

TEST_F(Gows, CommandGetsTheCallersDescriptorsAndNoOthers) {
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src/a");
  Invocation inv = in(ws + "/src/a", {"tool"});
  inv.inChild = [] {
    int fd = ::open("/dev/null", O_RDONLY);
    // dup2 leaves 7 without close-on-exec, so it survives the execve into gows and should survive
    // the next one into the command.
    if (fd < 0 || ::dup2(fd, 7) < 0) ::_exit(126);
    ::close(fd);
  };
  Outcome o = run(inv);
  ASSERT_EQ(o.status, 0) << o.err;
  ASSERT_EQ(logMessages(o.err).size(), 3u);  // the time zone was read for these

  // The same start without gows in between: whatever else the test runner
  // left open shows in both.
  Invocation direct = inv;
  // The copy keeps inChild, so descriptor 7 is opened in this run as well.
  direct.program = direct.argv0 = tools + "/tool";
  direct.args.clear();
  Outcome d = run(direct);
  Strings withGows = o.fields("fd"), without = d.fields("fd");
  std::sort(withGows.begin(), withGows.end());
  std::sort(without.begin(), without.end());
  EXPECT_EQ(withGows, without);
  // Equality would also hold if 7 were missing from both lists, so its presence is checked by
  // itself.
  EXPECT_TRUE(std::count(withGows.begin(), withGows.end(), "7") == 1);
}

// --- The environment handed on --------------------------------------------

const char* const kQemuEnvironment =
    "qemu-user rebuilds the environment that it hands gows: reversed, each name once, "
    "and without entries that lack \"=\"";

TEST_F(Gows, EnvironmentKeepsOrderDropsDuplicatesAndPlacesGopath) {
  if (emulated()) GTEST_SKIP() << kQemuEnvironment;
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src/a");
  std::string cwd = ws + "/src/a";
  const std::string path = "PATH=" + tools, pwd = "PWD=" + cwd;
  struct Case {
    const char* name;
    Strings env;
    Strings want;
  };
  // The part before the first "=" is the name, and the first entry of a name wins: X=1 stays, X=2
  // goes, and Y=a=b is Y with the value a=b. Both =odd entries count as one empty name. NOEQ has
  // no name to compare and is kept twice, while empty entries go. GOPATH takes the place of its
  // first old entry, or the end.
  const Case cases[] = {
      {"GOPATH replaced where it stood",
       {"A=1", "GOPATH=/old", path, pwd},
       {"A=1", "GOPATH=" + ws, path, pwd}},
      {"GOPATH added last", {path, "B=2", pwd}, {path, "B=2", pwd, "GOPATH=" + ws}},
      {"later GOPATH entries dropped",
       {"GOPATH=/old", path, "GOPATH=/older", pwd},
       {"GOPATH=" + ws, path, pwd}},
      {"duplicates, empty entries and entries without =",
       {path, "", "X=1", "NOEQ", "X=2", "", "NOEQ", pwd, "=odd", "=odd2", "Y=a=b"},
       {path, "X=1", "NOEQ", "NOEQ", pwd, "=odd", "Y=a=b", "GOPATH=" + ws}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Invocation inv = in(cwd, {"tool"});
    inv.env = c.env;
    Outcome o = run(inv);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.environ(), c.want);
  }
}

TEST_F(Gows, NoSrcPassesTheEnvironmentDeduplicated) {
  if (emulated()) GTEST_SKIP() << kQemuEnvironment;
  Invocation inv = in(tmp.path(), {"-no-src", "tool"});
  // The bytes \xff\xfe are not valid UTF-8 and must come through unchanged. With no GOPATH to set,
  // the caller's first one, /a, stays.
  inv.env = {"PATH=" + tools, "GOPATH=/a", "", "GOPATH=/b", "Z=\xff\xfe"};
  Outcome o = run(inv);
  EXPECT_EQ(o.environ(), (Strings{"PATH=" + tools, "GOPATH=/a", "Z=\xff\xfe"}));
}

// --- Log lines ----------------------------------------------------------------

TEST_F(Gows, LogLinesCarryTheLocalTimeOfTheTimeZone) {
  std::string ws = tmp / "ws";
  makeDirs(ws + "/src/a");
  makeDirs(ws + "/pkg");
  makeDirs(ws + "/bin");
  for (long offset : {0L, 14L * 3600, -(9L * 3600 + 30 * 60)}) {
    SCOPED_TRACE(offset);
    // A POSIX zone rule: "UTC-14" is fourteen hours ahead of UTC.
    long hours = -offset / 3600, minutes = (offset < 0 ? -offset : offset) % 3600 / 60;
    // 50400 gives hours -14 and no minutes, "XYZ-14"; -34200 gives 9 and 1800 / 60 = 30,
    // "XYZ9:30". The sign is turned because a POSIX rule counts westward, and the minutes come
    // from the absolute value to stay positive.
    std::string tz = "TZ=XYZ" + std::to_string(hours) + (minutes ? ":" + std::to_string(minutes) : "");
    Invocation inv = in(ws + "/src/a", {"tool"});
    inv.env[2] = tz;
    // The two readings enclose the run. The stamp has whole seconds, so it may equal either bound.
    long long before = std::time(nullptr);
    Outcome o = run(inv);
    long long after = std::time(nullptr);
    ASSERT_EQ(logMessages(o.err), Strings{"Setting GOPATH: " + ws});
    std::optional<long long> stamp = stampSeconds(o.err);
    ASSERT_TRUE(stamp.has_value());
    // stampSeconds reads the local clock fields as if they were UTC, which puts the value ahead by
    // offset. At 00:00 UTC a zone of +14 hours prints 14:00, and taking off 50400 gives the true
    // time again.
    EXPECT_GE(*stamp - offset, before) << o.err;
    EXPECT_LE(*stamp - offset, after) << o.err;
  }
}

}  // namespace
