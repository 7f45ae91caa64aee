// The folder rule of README.md's layout, checked on the include lines of every source and header:
// the engine knows no game, its sub-folders depend one way, only app/ includes app/, and game
// folders include each other only where the table below allows.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchDataDir.h"

namespace tvtest {
namespace {

namespace fs = std::filesystem;

// The engine's sub-folders, lowest first: each includes only folders before it.
const std::vector<std::string> kEngineOrder = {"core",    "mesh",      "scenefile", "input", "device", "audio",
                                               "physics", "animation", "ui",        "render", "ads"};

// Sources() walks these folders and IsGame() looks names up here, so a folder left out is neither
// read nor treated as game code. Every name also needs a row in kGameMayInclude, because
// Violations() reads that table with at(), which throws on a missing key. "ads" stands here and in
// kEngineOrder without a clash: FolderOf() gives {"ads", ""} for one and {"platform", "ads"} for
// the other.
const std::vector<std::string> kGameFolders = {"savedata", "frontend", "player", "enemies", "people", "hud", "ads"};

// Which game folders a game folder may include, because one component reads or calls another.
const std::map<std::string, std::set<std::string>> kGameMayInclude = {
    {"savedata", {}},
    {"frontend", {"savedata", "hud"}},
    {"player", {"savedata", "frontend", "hud", "people", "enemies", "ads"}},
    {"enemies", {"player", "people", "hud", "savedata", "frontend"}},
    {"people", {"player", "enemies", "hud", "savedata", "frontend"}},
    {"hud", {"player", "enemies", "people", "savedata", "frontend", "ads"}},
    {"ads", {"player", "savedata", "hud"}},
};

// Names of the game's content that engine code never spells (comments aside).
const std::vector<std::string> kGameWords = {
    "Zombie",   "zombie",   "Yaku",     "Player",      "PlayerHeadGo", "People",      "SafeZone",   "Tonic",
    "Pistol",   "pistol",   "ShotGun",  "Shotgun",     "shotgun",      "Rifle",       "rifle",      "Punch",
    "punch",    "Barrel",   "Mission",  "Ammo",        "LoadingScript", "StartScript", "NextLevel", "GameScene",
    "MainScene", "CameraScript", "AdScript", "DbScript", "ui/icon-"};

// Headers of the libraries behind the engine, which game code reaches only through platform/.
const std::vector<std::string> kEngineLibraries = {"SDL", "epoxy/", "GL/", "bullet/", "btBullet", "AL/", "al.h", "alc.h"};

// One include line. The delimiter decides which rules apply: quoted targets go through the folder
// rules, angle-bracket ones are only matched against kEngineLibraries.
struct Include {
    std::string file;    // relative to the root
    int line;
    std::string target;  // as written
    bool quoted;
};

struct SourceFile {
    std::string path;  // relative to the root
    std::vector<Include> includes;
    // Line breaks are kept, so line n here is line n of the file, and literals are kept, so a game
    // word inside a string still counts.
    std::string code;  // the text without comments
};

// The text with // and /* */ comments blanked, string and character literals kept.
std::string WithoutComments(const std::string& text) {
    // One pass with a small state machine and one character of look-ahead. Line breaks inside
    // comments are still written out, since Sources() counts lines on the result and reports those
    // numbers.
    std::string out;
    out.reserve(text.size());
    enum { kCode, kLine, kBlock, kString, kChar } state = kCode;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i], next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (state) {
            case kCode:
                if (c == '/' && next == '/') {
                    state = kLine;
                } else if (c == '/' && next == '*') {
                    state = kBlock;
                    ++i;
                } else {
                    // The opening quote switches state and is copied as well; from there a // is
                    // plain text until the literal ends.
                    if (c == '"') state = kString;
                    if (c == '\'') state = kChar;
                    out += c;
                }
                break;
            case kLine:
                // The line break ends the comment and belongs to the code, so it is copied.
                if (c == '\n') {
                    state = kCode;
                    out += c;
                }
                break;
            case kBlock:
                if (c == '*' && next == '/') {
                    state = kCode;
                    // Steps over the closing slash, which would otherwise be copied as code.
                    ++i;
                } else if (c == '\n') {
                    out += c;
                }
                break;
            case kString:
            case kChar:
                out += c;
                // A backslash and the character after it are copied as a pair, so the escaped
                // quote in "a\"b" does not end the string. At the end of the text next is '\0' and
                // the pair is not taken.
                if (c == '\\' && next) {
                    out += next;
                    // A literal also ends at a line break, which limits an unpaired quote to its
                    // own line instead of letting it hide comments in the rest of the file.
                    ++i;
                } else if ((state == kString && c == '"') || (state == kChar && c == '\'') || c == '\n') {
                    state = kCode;
                }
                break;
        }
    }
    return out;
}

// Reads every .h and .cpp below the given folders, at any depth, and picks out their include
// lines. Paths come out relative to root with forward slashes on every platform, the form
// FolderOf() splits.
std::vector<SourceFile> Sources(const fs::path& root, const std::vector<std::string>& folders) {
    std::vector<SourceFile> out;
    for (const std::string& folder : folders) {
        // A folder that is absent is skipped without a word, which lets the small trees of
        // CatchesEachKindOfBreak hold just a few folders.
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            SourceFile f;
            f.path = fs::relative(entry.path(), root).generic_string();
            // Includes are read from the blanked text, so one that is commented out is not
            // counted.
            f.code = WithoutComments(text.str());
            std::istringstream lines(f.code);
            std::string line;
            // The count goes up in the loop header, so lines left by continue are counted too.
            for (int n = 1; std::getline(lines, line); ++n) {
                const std::size_t at = line.find("#include");
                // Only blanks may stand before the directive; an "#include" later in a line, as in
                // the strings of this very test, is passed over.
                if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
                const std::size_t open = line.find_first_of("\"<", at);
                if (open == std::string::npos) continue;
                // The closing mark has to match the opening one. For #include "player/Player.h"
                // open is 9 and close is 25, so the target is the 15 characters from 10 on.
                const std::size_t close = line.find(line[open] == '"' ? '"' : '>', open + 1);
                if (close == std::string::npos) continue;
                f.includes.push_back({f.path, n, line.substr(open + 1, close - open - 1), line[open] == '"'});
            }
            out.push_back(std::move(f));
        }
    }
    // Directory iteration has no set order; sorting by path gives the messages the same order on
    // each run.
    std::sort(out.begin(), out.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return out;
}

// "platform/render/Camera.h" -> {"platform", "render"}; "player/Player.h" -> {"player", ""}.
std::pair<std::string, std::string> FolderOf(const std::string& path) {
    // For "platform/render/Camera.h" a is 8 and b is 15, so the sub-folder is the 6 characters
    // from 9 on. A path without a slash gives two empty names, which match no rule. A file
    // directly in platform/ gives an empty sub-folder, which has no rank and is therefore
    // reported.
    const std::size_t a = path.find('/');
    if (a == std::string::npos) return {"", ""};
    const std::string top = path.substr(0, a);
    if (top != "platform") return {top, ""};
    const std::size_t b = path.find('/', a + 1);
    return {top, b == std::string::npos ? "" : path.substr(a + 1, b - a - 1)};
}

bool IsGame(const std::string& folder) {
    return std::find(kGameFolders.begin(), kGameFolders.end(), folder) != kGameFolders.end();
}

// Position in kEngineOrder, from 0 for core to 10 for ads, or -1 for a name that is not listed.
// Violations() compares these numbers, so moving an entry changes what its folder may include.
int EngineRank(const std::string& sub) {
    auto it = std::find(kEngineOrder.begin(), kEngineOrder.end(), sub);
    return it == kEngineOrder.end() ? -1 : static_cast<int>(it - kEngineOrder.begin());
}

std::string Where(const Include& i) { return i.file + ":" + std::to_string(i.line) + " includes " + i.target; }

// Every break of the rule in the tree at `root`, one line each.
std::vector<std::string> Violations(const fs::path& root) {
    // app and tools are read as well: a tools file can still break the rule that only app/
    // includes app/.
    std::vector<std::string> folders = {"platform", "app", "tools"};
    folders.insert(folders.end(), kGameFolders.begin(), kGameFolders.end());
    std::vector<std::string> out;
    for (const SourceFile& f : Sources(root, folders)) {
        const auto [top, sub] = FolderOf(f.path);
        if (top == "platform") {
            if (EngineRank(sub) < 0) out.push_back(f.path + ": platform/" + sub + " has no place in the engine's order");
            for (const std::string& word : kGameWords) {
                // A plain substring search, so one spot can give several messages: PlayerHeadGo
                // matches both "Player" and "PlayerHeadGo". Include targets are part of the code
                // too, so an engine file that includes "player/Player.h" is reported here and
                // again below.
                if (f.code.find(word) != std::string::npos) out.push_back(f.path + " names the game's \"" + word + "\"");
            }
        }
        for (const Include& i : f.includes) {
            if (!i.quoted) {
                // Engine, app and tools files may include the libraries directly; only game
                // folders are held to this.
                if (!IsGame(top)) continue;
                for (const std::string& lib : kEngineLibraries) {
                    // rfind with position 0 tests for a prefix: "SDL.h" starts with "SDL", while a
                    // header that merely contains the name further on does not match.
                    if (i.target.rfind(lib, 0) == 0) out.push_back(Where(i) + ": game code reaches " + lib + " only through platform/");
                }
                continue;
            }
            // A quoted target without a folder gives an empty name and passes all the checks
            // below.
            const auto [to, toSub] = FolderOf(i.target);
            if (to == "app" && top != "app") out.push_back(Where(i) + ": only app/ includes app/");
            if (top == "platform" && IsGame(to)) out.push_back(Where(i) + ": the engine includes no game folder");
            // Includes within one sub-folder are allowed. Otherwise the target must rank strictly
            // lower: animation (7) including render (9) is a break, the reverse is not. From an
            // unlisted folder, rank -1, every other engine folder counts as too high.
            if (top == "platform" && to == "platform" && sub != toSub && EngineRank(toSub) >= EngineRank(sub)) {
                out.push_back(Where(i) + ": platform/" + sub + " may include only folders before it (" + toSub +
                              " comes after)");
            }
            // The table is one-way: hud may include ads only because its own row says so. A
            // folder's includes of itself need no entry.
            if (IsGame(top) && IsGame(to) && to != top && !kGameMayInclude.at(top).count(to)) {
                out.push_back(Where(i) + ": " + top + "/ may not include " + to + "/ (add the pair to the table if a component needs it)");
            }
        }
    }
    return out;
}

// The folder above the asset directory is taken as the root of the sources.
fs::path SourceRoot() { return fs::path(TARNVALE_ASSET_DIR).parent_path(); }

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += "\n  " + l;
    return s;
}

TEST(DependencyRule, HoldsOnTheTree) {
    // Without this a wrong root would pass: Sources() skips absent folders, so there would be no
    // files and no breaks.
    ASSERT_TRUE(fs::is_directory(SourceRoot() / "platform" / "core")) << SourceRoot();
    const std::vector<std::string> broken = Violations(SourceRoot());
    EXPECT_TRUE(broken.empty()) << broken.size() << " breaks of the folder rule:" << Lines(broken);
}

TEST(DependencyRule, TheTablesNameOnlyFoldersThatExistOrAreToCome) {
    // Engine folders must exist on disk, whereas the game folders are only checked against
    // kGameFolders further down and may still be absent.
    for (const std::string& sub : kEngineOrder) {
        EXPECT_TRUE(fs::is_directory(SourceRoot() / "platform" / sub)) << "platform/" << sub;
    }
    // The other direction: a new folder under platform/ fails here even while it holds no source
    // file, which Violations() would not notice.
    for (const auto& entry : fs::directory_iterator(SourceRoot() / "platform")) {
        if (entry.is_directory()) {
            EXPECT_GE(EngineRank(entry.path().filename().string()), 0) << entry.path() << " needs a place in the order";
        }
    }
    for (const auto& [from, allowed] : kGameMayInclude) {
        EXPECT_TRUE(IsGame(from)) << from;
        for (const std::string& to : allowed) EXPECT_TRUE(IsGame(to)) << from << " -> " << to;
    }
}

// Each rule catches its own break: a small tree with one wrong line at a time.
TEST(DependencyRule, CatchesEachKindOfBreak) {
    // Each case writes one file into an empty tree and names a piece of the message it must cause.
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        const char* expected;  // part of a message
    } cases[] = {
        {"engine includes the game", "platform/render/Bad.cpp", "#include \"player/Player.h\"\n",
         "the engine includes no game folder"},
        {"engine names game content", "platform/ui/Bad.cpp", "const char* kName = \"PlayerHeadGo\";\n",
         "names the game's \"Player\""},
        {"lower engine folder includes a higher one", "platform/animation/Bad.cpp",
         "#include \"platform/render/MeshRenderer.h\"\n", "(render comes after)"},
        {"an engine folder out of the order", "platform/newthing/Bad.cpp", "int x;\n", "has no place in the engine's order"},
        {"game includes app", "hud/Bad.cpp", "#include \"app/Automation.h\"\n", "only app/ includes app/"},
        {"game folders outside the table", "savedata/Bad.cpp", "#include \"player/Player.h\"\n",
         "savedata/ may not include player/"},
        {"game reaches a library", "people/Bad.cpp", "#include <SDL.h>\n", "only through platform/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDataDir dir;
        const fs::path root = dir.path();
        // An output stream creates no folders, so the file's own folder is made first;
        // platform/newthing is not among those made from kEngineOrder.
        fs::create_directories((root / c.file).parent_path());
        for (const std::string& sub : kEngineOrder) fs::create_directories(root / "platform" / sub);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Violations() reads the file.
        std::ofstream(root / c.file) << c.text;
        const std::vector<std::string> broken = Violations(root);
        // One matching message is enough, because a case may break more than one rule: the include
        // of player/Player.h from platform/render also spells the game word "Player".
        EXPECT_TRUE(std::any_of(broken.begin(), broken.end(),
                                [&](const std::string& m) { return m.find(c.expected) != std::string::npos; }))
            << Lines(broken);
    }
}

TEST(DependencyRule, CommentsMayNameTheGameButCodeMayNot) {
    // The apostrophe in the first comment must not open a character literal. Both line breaks
    // survive, the one that ends the line comment and the one inside the block.
    EXPECT_EQ(WithoutComments("int a; // the Player's\n/* Zombie\n */ int b;"), "int a; \n\n int b;");
    // A comment mark inside a string and a quote inside a character literal are both code, so the
    // text comes back unchanged.
    EXPECT_EQ(WithoutComments(R"(f("// Player"); g('"');)"), R"(f("// Player"); g('"');)");
}

}  // namespace
}  // namespace tvtest
