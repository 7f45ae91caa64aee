// The replay file: every kind of line written and read back as the same replay (frame times and
// coordinates to the last bit), and every way a file can be cut, of another version or edited
// by hand refused with the line to blame.
#include <sstream>

#include <gtest/gtest.h>

#include "app/ReplayFile.h"

namespace tvtest {
namespace {

using app::Replay;
using app::ReplayError;
using app::ReplayEvent;
using app::SaveState;

// The frame number is the last one the line covers. In the sample, frame 601 after frame 1 stands
// for 600 frames, 2 to 601, all of one time.
ReplayEvent Frame(std::uint64_t frame, double dt) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Frame;
    e.frame = frame;
    e.dt = dt;
    return e;
}

ReplayEvent Command(const std::string& text) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Command;
    e.text = text;
    return e;
}

// A request keeps its scene name in the same text field that a command uses for its words.
ReplayEvent Request(const std::string& scene) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Request;
    e.text = scene;
    return e;
}

ReplayEvent Focus(bool focused) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Focus;
    e.focused = focused;
    return e;
}

ReplayEvent Screen(int width, int height) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Screen;
    e.width = width;
    e.height = height;
    return e;
}

// Every option set, names with blanks, numbers that only read back exactly when written so.
Replay Sample() {
    Replay r;
    // The largest 64-bit value, 2^64 - 1, which would be lost if the seed passed through a signed
    // integer or a double.
    r.options.seed = 18446744073709551615ull;
    r.options.headless = true;
    r.options.dt = 1.0 / 60.0;
    r.options.scene = "Game Scene";
    r.options.level = 16;
    r.options.network = "carrier";
    r.options.deviceClass = "low";
    r.options.width = 800;
    r.options.height = 600;
    // In the order of the device line: memory, graphics memory, cores.
    r.device = {2048, 512, 4};
    r.screenWidth = 1280;
    r.screenHeight = 720;
    r.start.kind = SaveState::Kind::Values;
    // Seven values, one line each in the file. The last begins with a blank, which survives only
    // if the text is quoted.
    r.start.values = {"2", "0", "0", "0", "30", "40", " 1 0"};
    // Each event takes one line, from 20 on, and the bad-file table blames lines by that count.
    // Adding or moving an event shifts its numbers. The time 0.30000000000000004 needs all
    // seventeen digits, and 1e-300 is tiny but still more than 0.
    r.events = {Frame(1, 1.0 / 60.0),
                Command("touch 0 began 0.10000000149011612 719.9000244140625"),
                Command("key w down"),
                Command(R"(click "BarrelHeadGo/Barrel 3")"),
                Command("call Player Player.TakeDamage 150"),
                Command("set Player Player.input [0.75, 0.25]"),
                Command("setstatic Player.Winning true"),
                Request("Next Level"),
                Screen(1920, 1080),
                Frame(601, 1.0 / 60.0),
                Frame(602, 0.30000000000000004),
                Frame(603, 1e-300),
                Focus(false),
                Focus(true)};
    r.final.kind = SaveState::Kind::Unreadable;
    // The quotes inside the reason test that they are escaped when written and restored when read.
    r.final.reason = "no row with id 1 in table \"Lifes\"";
    // Must equal the number of the last frame line, or the reader refuses the end line.
    r.frames = 603;
    r.digest = "0123456789abcdef";
    return r;
}

std::string Text(const Replay& r) {
    std::ostringstream out;
    app::WriteReplay(out, r);
    return out.str();
}

// The name given here is what the reader puts before the line number in its messages; the bad-file
// test checks for it.
Replay Read(const std::string& text) {
    std::istringstream in(text);
    return app::ReadReplay(in, "session.replay");
}

TEST(ReplayFileTest, EveryKindOfLineReadsBackAsWritten) {
    const Replay written = Sample();
    const std::string text = Text(written);
    const Replay read = Read(text);
    EXPECT_EQ(read.options.seed, written.options.seed);
    EXPECT_EQ(read.options.headless, written.options.headless);
    EXPECT_EQ(read.options.dt, written.options.dt) << "to the last bit";
    EXPECT_EQ(read.options.scene, written.options.scene);
    EXPECT_EQ(read.options.level, written.options.level);
    EXPECT_EQ(read.options.network, written.options.network);
    EXPECT_EQ(read.options.deviceClass, written.options.deviceClass);
    EXPECT_EQ(read.options.ads, written.options.ads);
    EXPECT_EQ(read.options.width, written.options.width);
    EXPECT_EQ(read.options.height, written.options.height);
    EXPECT_EQ(read.device, written.device);
    EXPECT_EQ(read.screenWidth, 1280);
    EXPECT_EQ(read.screenHeight, 720);
    EXPECT_EQ(read.start, written.start);
    // The sample's events never had their line set while the read ones carry 20 to 33, so the
    // comparison of events has to leave the line out.
    EXPECT_EQ(read.events, written.events);
    EXPECT_EQ(read.final, written.final);
    EXPECT_EQ(read.frames, written.frames);
    EXPECT_EQ(read.digest, written.digest);
    // Also catches a written value that reads back wrongly but has no check of its own above.
    EXPECT_EQ(Text(read), text) << "writing what was read gives the same file";
    ASSERT_FALSE(read.events.empty());
    // The second event is the touch: one header line, nine options, device, screen, seven save
    // values and the first frame come before it.
    EXPECT_EQ(read.events[1].line, 21) << "events know their line, for messages";
}

TEST(ReplayFileTest, AVideoServiceOtherThanReadyIsWrittenAndReadBack) {
    Replay r = Sample();
    r.options.ads = "fail";
    const std::string text = Text(r);
    // The line end is part of the search, so nothing may follow the value.
    EXPECT_NE(text.find("option ads fail\n"), std::string::npos);
    EXPECT_EQ(Read(text).options.ads, "fail");
    // Leaving the default out is also what keeps the sample at nine option lines, on which the
    // line numbers of the bad files rest.
    EXPECT_EQ(Text(Sample()).find("option ads"), std::string::npos) << "the default is left out";
}

TEST(ReplayFileTest, OptionsLeftOutStayUnsetAndASaveMayBeAbsent) {
    Replay r = Sample();
    r.options = app::Options{};
    // The seed is the one option a file cannot lack, so it is set again after the options are
    // cleared. Zero is a real seed and must not be taken for a missing one.
    r.options.seed = 0;
    r.start = SaveState{};
    // A fresh state first, so the sample's reason for an unreadable save does not linger beside
    // the values and upset the comparison of the whole state.
    r.final = SaveState{};
    r.final.kind = SaveState::Kind::Values;
    r.final.values = {"1", "1", "1", "5", "0", "0", "0"};
    const Replay read = Read(Text(r));
    EXPECT_EQ(read.options.seed, 0u);
    EXPECT_EQ(read.options.dt, 0);
    EXPECT_TRUE(read.options.scene.empty());
    // The level is optional rather than zero when absent, so a file without it differs from one
    // that asks for level 0.
    EXPECT_FALSE(read.options.level.has_value());
    EXPECT_TRUE(read.options.deviceClass.empty());
    EXPECT_EQ(read.options.ads, "ready");
    EXPECT_EQ(read.start.kind, SaveState::Kind::None);
    EXPECT_EQ(read.final, r.final);
}

// One hand edit of the sample's text, and the line that must be blamed for it.
struct BadFileCase {
    // Used as the end of the test's name, so letters, digits and underscores only, and no two
    // cases alike.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Each gets its
    // own copy of the sample's text and returns the edited file.
    std::string (*edit)(std::string text);
    int line;            ///< in the edited file
    const char* reason;  ///< part of the message
};

// Line ends are dropped, and a last line without one looks like any other. Edits that must leave a
// line unfinished therefore cut the text directly.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Puts a line end after every line, the last included, so an edit made through Lines and Join is
// never refused merely for a missing line end.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// Index from 0 of the first line with this prefix, one less than its line number in the file. Only
// the first match counts, so a prefix such as "frame 601" has to be long enough to pick its line.
std::size_t Find(const std::vector<std::string>& lines, const std::string& start) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Searching backwards from position 0 can match only at the start of the line.
        if (lines[i].rfind(start, 0) == 0) return i;
    }
    // Stops an edit that no longer fits the sample; otherwise the file would stay good and the
    // case would fail for a misleading reason.
    throw std::logic_error("the sample has no line starting with " + start);
}

// The sample with the first line starting `start` replaced (or, with an empty `by`, removed).
std::string Replace(const std::string& text, const std::string& start, const std::string& by) {
    std::vector<std::string> lines = Lines(text);
    const std::size_t i = Find(lines, start);
    // An empty text means removal, so a blank line cannot be made here; the EmptyLine case inserts
    // one instead.
    if (by.empty()) {
        // Later lines move up by one. Without its seed line the sample has its options on 2 to 9,
        // so the device line, where the lack is noticed, is 10 and not 11.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
        // The number of lines stays the same, so the blamed line is the one in the sample's
        // layout.
        lines[i] = by;
    }
    return Join(lines);
}

std::string InsertBefore(const std::string& text, const std::string& start, const std::string& line) {
    std::vector<std::string> lines = Lines(text);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(Find(lines, start)), line);
    return Join(lines);
}

// The sample's layout: 1 header, 2-10 options, 11 device, 12 screen, 13-19 save, 20-33 events,
// 34 final, 35 end.
const BadFileCase kBadFiles[] = {
    {"Empty", [](std::string) { return std::string(); }, 1, "the file is empty"},
    {"NotAReplay", [](std::string) { return std::string("frames 60\nquit\n"); }, 1,
     "not a replay file: it must start with \"tarnvale-replay 1\""},
    {"AnotherVersion", [](std::string t) { return Replace(t, "tarnvale-replay", "tarnvale-replay 2"); }, 1,
     "replay format version \"2\"; this build reads version 1"},
    {"CutInsideALine", [](std::string t) { return t.substr(0, t.size() - 6); }, 35,
     "no line end: the file is cut short"},
    {"CutBeforeTheEnd", [](std::string t) { return Replace(t, "end ", ""); }, 34,
     "without its end line: it is cut short"},
    {"CutInTheHeader",
     [](std::string t) {
         const std::vector<std::string> lines = Lines(t);
         // Keeps the header line and the first four options, each with its line end. The last line
         // there is, 5, gets the blame.
         return Join({lines.begin(), lines.begin() + 5});
     },
     5, "without its end line"},
    {"SeedMissing", [](std::string t) { return Replace(t, "option seed", ""); }, 10,
     "the options lack the seed"},
    {"UnknownOption", [](std::string t) { return InsertBefore(t, "device", "option colour red"); }, 11,
     "unknown option \"colour\""},
    {"OptionTwice", [](std::string t) { return InsertBefore(t, "device", "option level 3"); }, 11,
     "option \"level\" is given twice"},
    {"BadOptionValue", [](std::string t) { return Replace(t, "option network", "option network satellite"); },
     7, "network is one of none, wifi, carrier, got \"satellite\""},
    {"DeviceMissing", [](std::string t) { return Replace(t, "device", ""); }, 11,
     "expected \"device MEMORY GRAPHICS CORES\", got \"screen\""},
    {"SaveValuesOutOfPlace",
     [](std::string t) { return Replace(t, "save Levels", "save Attack.Pistol \"30\""); }, 14,
     "expected \"save Levels.UnlockLevels \"TEXT\"\" (value 2 of 7)"},
    {"FrameWithoutItsTime", [](std::string t) { return Replace(t, "frame 601", "frame 601"); }, 29,
     "usage: frame N DT"},
    {"FrameTimeNotPositive", [](std::string t) { return Replace(t, "frame 601", "frame 601 -0.5"); }, 29,
     "DT must be more than 0"},
    {"FramesOutOfOrder", [](std::string t) { return Replace(t, "frame 602", "frame 600 0.1"); }, 30,
     "frame 600 does not come after frame 601: frames are out of order"},
    {"FrameRepeated", [](std::string t) { return Replace(t, "frame 602", "frame 601 0.1"); }, 30,
     "out of order"},
    {"UnknownEvent", [](std::string t) { return InsertBefore(t, "key w", "teleport 1 2 3"); }, 22,
     "unknown event \"teleport\""},
    {"BadTouchPhase", [](std::string t) { return Replace(t, "touch", "touch 0 pressed 1 2"); }, 21,
     "PHASE is began, moved, stationary, ended or canceled, got \"pressed\""},
    {"TouchCoordinateNotANumber", [](std::string t) { return Replace(t, "touch", "touch 0 began left 2"); },
     21, "X must be a number, got \"left\""},
    {"UnknownKey", [](std::string t) { return Replace(t, "key w", "key q down"); }, 22, "unknown key \"q\""},
    {"UnclosedJson",
     [](std::string t) { return Replace(t, "set Player", "set Player Player.input [0.75, "); }, 25,
     "unclosed ["},
    {"UnterminatedQuote", [](std::string t) { return Replace(t, "click", "click \"BarrelHeadGo"); }, 23,
     "unterminated quote"},
    {"CommandWithoutItsValue",
     [](std::string t) { return Replace(t, "setstatic", "setstatic Player.Winning"); }, 26,
     "usage: setstatic Type.field JSON"},
    {"MemberWithoutADot", [](std::string t) { return Replace(t, "call", "call Player TakeDamage 150"); }, 24,
     "expected Type.member, got \"TakeDamage\""},
    {"FocusNeitherTrueNorFalse", [](std::string t) { return Replace(t, "focus false", "focus lost"); }, 32,
     "focus takes true or false"},
    {"EmptyLine", [](std::string t) { return InsertBefore(t, "request", ""); }, 27, "an empty line"},
    {"OptionAmongEvents", [](std::string t) { return InsertBefore(t, "request", "option level 2"); }, 27,
     "\"option\" belongs before the first event"},
    {"EndCountsOtherFrames", [](std::string t) { return Replace(t, "end", "end 600 0123456789abcdef"); }, 35,
     "the end counts 600 frames, the frame lines run 603"},
    {"EndDigestMalformed", [](std::string t) { return Replace(t, "end", "end 603 0123456789ABCDEF"); }, 35,
     "DIGEST must be sixteen hexadecimal digits"},
    {"LineAfterTheEnd", [](std::string t) { return t + "frame 604 0.1\n"; }, 36,
     "nothing may follow the end line"},
    {"StartSceneWithoutAFrame",
     [](std::string t) {
         // Removes the sample's four frame lines, so the end line moves from 35 to 31.
         std::vector<std::string> lines = Lines(t);
         std::vector<std::string> kept;
         for (const std::string& l : lines) {
             // The end line is rewritten to count 0 frames. With its 603 left in, the count would
             // also be wrong and could be refused in place of the missing frame.
             if (l.rfind("frame", 0) != 0)
                 kept.push_back(l.rfind("end", 0) == 0 ? "end 0 0123456789abcdef" : l);
         }
         return Join(kept);
     },
     31, "the run starts in \"Game Scene\", which takes a frame, but there is none"},
};

class ReplayBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(ReplayBadFile, IsRefusedNamingTheLine) {
    const BadFileCase& c = GetParam();
    // Every case edits a newly written sample, so the cases do not depend on each other or on
    // their order.
    const std::string text = c.edit(Text(Sample()));
    try {
        Read(text);
        // Reached only if the reader accepted the file; the edited text is shown because the table
        // holds only the edit.
        FAIL() << "read without an error:\n" << text;
    } catch (const ReplayError& e) {
        // The line is checked twice, as a number here and inside the message below, since a caller
        // may use either. For a frame without its time the message must begin with
        // "session.replay:29: ".
        EXPECT_EQ(e.line(), c.line) << e.what() << "\n" << text;
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("session.replay:" + std::to_string(c.line) + ": ", 0), 0u) << what;
        // Only a part of the message is compared, so a case can name just the words that tell its
        // fault from the others.
        EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
}

// A new row in the table becomes a test of its own, named after its first field.
INSTANTIATE_TEST_SUITE_P(Cases, ReplayBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayFileTest, AFileThatCannotBeOpenedIsNamed) {
    try {
        app::ReadReplayFile("/nonexistent/session.replay");
        FAIL();
    } catch (const ReplayError& e) {
        // No line number stands in this message, unlike those for a bad line, because nothing has
        // been read yet. The whole text is compared, not a part.
        EXPECT_STREQ(e.what(), "/nonexistent/session.replay: cannot open the replay");
    }
}

}  // namespace
}  // namespace tvtest
