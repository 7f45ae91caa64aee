/*
 * Turns a replay into lines of text and back. Reading takes the whole stream into memory, splits
 * it into lines and walks them once in a fixed order: magic and version, options, device, screen,
 * starting save, events, final save, end. ReplayWriter puts out the same order through Header,
 * Event and End, so a change to one side needs its match on the other. The word helpers throw
 * WordError without knowing the place; Parser turns that into a ReplayError with the file's name
 * and line.
 */
#include "app/ReplayFile.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/CommandWords.h"
#include "platform/input/Input.h"

namespace app {
namespace {

constexpr const char* kMagic = "tarnvale-replay";
constexpr long long kMaxScreen = 65536;  // pixels a side
// The largest value that the casts to int in Parse can hold.
constexpr long long kMaxFigure = std::numeric_limits<int>::max();

using Words = std::vector<std::string>;

// Escapes line breaks, so a text with several lines still takes one line of the file. Bytes that
// are not valid UTF-8 are replaced, where the default handler would throw.
std::string JsonText(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A name as one word: as it is, or as a JSON string when it holds blanks or opens like one.
std::string Word(const std::string& s) {
    // An empty name is not plain either: it is written as two quotes, since nothing at all would
    // leave the line a word short.
    bool plain = !s.empty() && s[0] != '"' && s[0] != '[' && s[0] != '{';
    for (char c : s) plain = plain && !IsBlank(c);
    return plain ? s : JsonText(s);
}

std::uint64_t Unsigned(const std::string& text, const std::string& what) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Both tests are needed: the error code catches "-1", an empty text and overflow, while the
    // end pointer catches "12x", where the number is read but the x is left over.
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw WordError(what + " must be a whole number from 0 to 18446744073709551615, got " + Quoted(text));
    }
    return v;
}

// Type.member, with something on both sides of the dot.
void Member(const std::string& text) {
    const auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        throw WordError("expected Type.member, got " + Quoted(text));
    }
}

std::string NonEmptyName(const std::string& word, const std::string& what) {
    std::string name = Name(word);
    if (name.empty()) throw WordError(what + " is empty");
    return name;
}

// Writes a save in one of three shapes, which Parser::Save reads back: a single "none" line, a
// single "unreadable" line with the reason, or one line for each entry of SavedValues, in that
// order.
void SaveLines(std::ostream& out, const char* prefix, const SaveState& s) {
    switch (s.kind) {
        case SaveState::Kind::None:
            out << prefix << " none\n";
            return;
        case SaveState::Kind::Unreadable:
            out << prefix << " unreadable " << JsonText(s.reason) << '\n';
            return;
        case SaveState::Kind::Values:
            break;
    }
    const auto values = SavedValues();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A value missing from the list is written as empty text, so the number of lines still
        // matches what the reader expects.
        out << prefix << ' ' << SaveStore::Name(values[i]) << ' '
            << JsonText(i < s.values.size() ? s.values[i] : "") << '\n';
    }
}

// Reads the lines of one replay in order, each checked as it comes.
class Parser {
  public:
    Parser(std::string name, const std::string& text) : name_(std::move(name)) {
        if (text.empty()) Fail(1, "the file is empty: not a replay");
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                // Added before failing only so that the size gives this line's number.
                lines_.push_back(text.substr(start));
                Fail(static_cast<int>(lines_.size()), "the line has no line end: the file is cut short");
            }
            lines_.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    // Reads the sections in order, with next_ as the one cursor. Expect and Save move it
    // themselves; the event loop moves it after each event.
    Replay Parse() {
        Replay r;
        Header();
        ReadOptions(r.options);
        Words w = Expect("device", 4, "device MEMORY GRAPHICS CORES");
        Checked([&] {
            r.device.systemMemoryMB =
                static_cast<int>(WholeNumber(w[1], "MEMORY", 1, kMaxFigure, " of megabytes"));
            r.device.graphicsMemoryMB =
                static_cast<int>(WholeNumber(w[2], "GRAPHICS", 1, kMaxFigure, " of megabytes"));
            r.device.processorCores = static_cast<int>(WholeNumber(w[3], "CORES", 1, kMaxFigure));
        });
        w = Expect("screen", 3, "screen WIDTH HEIGHT");
        Checked([&] {
            r.screenWidth = static_cast<int>(WholeNumber(w[1], "WIDTH", 1, kMaxScreen, " of pixels"));
            r.screenHeight = static_cast<int>(WholeNumber(w[2], "HEIGHT", 1, kMaxScreen, " of pixels"));
        });
        r.start = Save("save");
        // The number on the last frame line, which is a running total and not the length of a run:
        // "frame 60" followed by "frame 90" means 60 frames, then 30 more.
        std::uint64_t frames = 0;
        while (!AtEnd()) {
            w = WordsAt(next_);
            // Either word ends the events. An "end" with no "final" before it is then refused by
            // Save, which names the line it expected.
            if (w[0] == "final" || w[0] == "end") break;
            ReplayEvent e = Event(w, frames);
            // Taken before the cursor moves, so it is the event's own line.
            e.line = LineNumber();
            if (e.kind == ReplayEvent::Kind::Frame) frames = e.frame;
            r.events.push_back(std::move(e));
            ++next_;
        }
        r.final = Save("final");
        w = Expect("end", 3, "end N DIGEST");
        // Expect has already moved past the end line, hence one less.
        const int endLine = LineNumber() - 1;
        Checked([&] { r.frames = Unsigned(w[1], "N"); }, endLine);
        // A second count of the frames: it finds frame lines lost from the end of the events,
        // which would otherwise leave a file in good order. With no frame lines the end must say
        // 0.
        if (r.frames != frames) {
            Fail(endLine,
                 "the end counts " + w[1] + " frames, the frame lines run " + std::to_string(frames));
        }
        r.digest = w[2];
        // Only the form is checked here; comparing it with a scene is left to the user of the
        // Replay.
        if (r.digest.size() != 16 || r.digest.find_first_not_of("0123456789abcdef") != std::string::npos) {
            Fail(endLine, "DIGEST must be sixteen hexadecimal digits, got " + Quoted(r.digest));
        }
        if (!AtEnd()) Fail(LineNumber(), "nothing may follow the end line");
        // The start-up loads a scene other than the menu in a frame of its own.
        const bool bootFrame = !r.options.scene.empty() && r.options.scene != "MainScene";
        if (bootFrame && frames == 0) {
            Fail(endLine,
                 "the run starts in " + Quoted(r.options.scene) + ", which takes a frame, but there is none");
        }
        return r;
    }

  private:
    [[noreturn]] void Fail(int line, const std::string& what) const { throw ReplayError(name_, line, what); }
    // Names the last line there is, since the one that was wanted does not exist.
    [[noreturn]] void CutShort() const {
        Fail(static_cast<int>(lines_.size()), "the file stops here without its end line: it is cut short");
    }
    bool AtEnd() const { return next_ >= lines_.size(); }
    // Counts from 1, while next_ counts from 0. Once next_ has moved on, the line just read is
    // LineNumber() - 1.
    int LineNumber() const { return static_cast<int>(next_) + 1; }

    // Runs a check of the current line (or `line`), turning a word's error into the file's.
    template <class F>
    void Checked(F&& check, int line = 0) const {
        try {
            check();
        } catch (const WordError& e) {
            // The default suits callers that have already moved past the line they check. One that
            // checks before moving, as Event does, must pass its line or the error names the line
            // before.
            Fail(line > 0 ? line : LineNumber() - 1, e.what());
        }
    }

    // Refuses a line without words, so callers may use w[0] at once.
    Words WordsAt(std::size_t index) const {
        const int line = static_cast<int>(index) + 1;
        Words w;
        try {
            w = SplitWords(lines_[index]);
        } catch (const WordError& e) {
            Fail(line, e.what());
        }
        if (w.empty()) Fail(line, "an empty line");
        return w;
    }

    // The next line, which must be `kind` with `count` words in all; moves past it.
    Words Expect(const std::string& kind, std::size_t count, const char* usage) {
        if (AtEnd()) CutShort();
        Words w = WordsAt(next_);
        if (w[0] != kind) Fail(LineNumber(), "expected \"" + std::string(usage) + "\", got " + Quoted(w[0]));
        if (w.size() != count) Fail(LineNumber(), std::string("usage: ") + usage);
        // Moves only after both checks, so the errors above name this line, and a Checked call
        // that follows finds it one back.
        ++next_;
        return w;
    }

    void Header() {
        const Words w = WordsAt(0);
        const std::string expected = std::string(kMagic) + " " + std::to_string(kReplayVersion);
        if (w[0] != kMagic || w.size() != 2)
            Fail(1, "not a replay file: it must start with \"" + expected + "\"");
        // Compared as text, so a version with a leading zero is refused. It comes after the check
        // of the magic word so that a replay of another version is told apart from a file of
        // another kind.
        if (w[1] != std::to_string(kReplayVersion)) {
            Fail(1, "replay format version " + Quoted(w[1]) + "; this build reads version " +
                        std::to_string(kReplayVersion));
        }
        next_ = 1;
    }

    // Takes option lines in any order, each name at most once, up to the first line of another
    // kind. An option that is absent keeps its default from Options, which is what lets the writer
    // leave some out.
    void ReadOptions(Options& o) {
        std::set<std::string> seen;
        while (!AtEnd()) {
            const Words w = WordsAt(next_);
            if (w[0] != "option") break;
            if (w.size() != 3) Fail(LineNumber(), "usage: option NAME VALUE");
            const std::string& name = w[1];
            const std::string& v = w[2];
            if (!seen.insert(name).second) Fail(LineNumber(), "option " + Quoted(name) + " is given twice");
            // Returns the value when it is in the list, otherwise throws with the whole list, as
            // in "network is one of none, wifi, carrier".
            auto oneOf = [&](std::initializer_list<const char*> allowed) {
                std::string list;
                for (const char* a : allowed) {
                    if (v == a) return v;
                    list += (list.empty() ? "" : ", ") + std::string(a);
                }
                throw WordError(name + " is one of " + list + ", got " + Quoted(v));
            };
            // Moves before the check, because Checked blames the line before the cursor.
            ++next_;
            Checked([&] {
                if (name == "seed") {
                    o.seed = Unsigned(v, "seed");
                } else if (name == "headless") {
                    o.headless = oneOf({"true", "false"}) == "true";
                } else if (name == "dt") {
                    o.dt = Number(v, "dt");
                    // Zero is refused although Options uses it for "no fixed time": the writer
                    // expresses that by leaving the line out.
                    if (o.dt <= 0) throw WordError("dt must be more than 0, got " + Quoted(v));
                } else if (name == "scene") {
                    o.scene = NonEmptyName(v, "the scene");
                } else if (name == "level") {
                    o.level = static_cast<int>(WholeNumber(v, "level", 0, std::numeric_limits<int>::max()));
                } else if (name == "network") {
                    o.network = oneOf({"none", "wifi", "carrier"});
                } else if (name == "device-class") {
                    o.deviceClass = oneOf({"low", "middle", "high"});
                } else if (name == "ads") {
                    o.ads = oneOf({"ready", "unready", "fail", "close"});
                } else if (name == "width") {
                    o.width = static_cast<int>(WholeNumber(v, "width", 1, kMaxScreen, " of pixels"));
                } else if (name == "height") {
                    o.height = static_cast<int>(WholeNumber(v, "height", 1, kMaxScreen, " of pixels"));
                } else {
                    throw WordError("unknown option " + Quoted(name));
                }
            });
        }
        // Without a seed, Game would draw a random one and the run could not be repeated. The line
        // named is the first after the options.
        if (!o.seed) Fail(LineNumber(), "the options lack the seed (\"option seed N\")");
    }

    // Reads what SaveLines wrote under the same prefix and leaves the cursor after it.
    SaveState Save(const char* prefix) {
        if (AtEnd()) CutShort();
        SaveState s;
        Words w = WordsAt(next_);
        const std::string usage = std::string(prefix) + " none, " + prefix + " unreadable \"REASON\" or " +
                                  prefix + " Table.Column \"TEXT\"";
        if (w[0] != prefix) Fail(LineNumber(), "expected \"" + usage + "\", got " + Quoted(w[0]));
        // The number of words tells this from a value line, which has three.
        if (w.size() == 2 && w[1] == "none") {
            ++next_;
            return s;
        }
        if (w.size() == 3 && w[1] == "unreadable") {
            ++next_;
            s.kind = SaveState::Kind::Unreadable;
            Checked([&] { s.reason = Name(w[2]); });
            return s;
        }
        s.kind = SaveState::Kind::Values;
        const auto values = SavedValues();
        // The lines must match SavedValues in names, order and number. A replay made with another
        // set of columns stops at the first line that differs, instead of putting a text into the
        // wrong column.
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (AtEnd()) CutShort();
            w = WordsAt(next_);
            const std::string column = SaveStore::Name(values[i]);
            // The prefix is tested again on each line: an event or the end line in this place
            // means that a value is missing.
            if (w[0] != prefix || w.size() != 3 || w[1] != column) {
                Fail(LineNumber(), "expected \"" + std::string(prefix) + " " + column +
                                       " \"TEXT\"\" (value " + std::to_string(i + 1) + " of " +
                                       std::to_string(values.size()) + ")");
            }
            ++next_;
            Checked([&] { s.values.push_back(Name(w[2])); });
        }
        return s;
    }

    // Checks one event line and builds its event without moving the cursor; `frames` is the number
    // of the last frame line, 0 before the first. That is why the line is passed to Checked below.
    ReplayEvent Event(const Words& w, std::uint64_t frames) const {
        const int line = LineNumber();
        ReplayEvent e;
        const std::string& kind = w[0];
        // `n` counts the words after the kind. With atLeast more may follow: "call PATH
        // Type.Operation" has three words and passes for n = 2, and so does the same line with
        // arguments added.
        auto args = [&](std::size_t n, const char* usage, bool atLeast = false) {
            if (atLeast ? w.size() < n + 1 : w.size() != n + 1) Fail(line, std::string("usage: ") + usage);
        };
        Checked(
            [&] {
                if (kind == "frame") {
                    args(2, "frame N DT");
                    e.kind = ReplayEvent::Kind::Frame;
                    e.frame = Unsigned(w[1], "N");
                    // Numbers must grow strictly, as a line stands for at least one frame. "frame
                    // 0" is refused too, since the count starts at 0.
                    if (e.frame <= frames) {
                        throw WordError("frame " + w[1] + " does not come after frame " +
                                        std::to_string(frames) + ": frames are out of order");
                    }
                    e.dt = Number(w[2], "DT");
                    if (e.dt <= 0) throw WordError("DT must be more than 0, got " + Quoted(w[2]));
                    return;
                }
                if (kind == "request") {
                    args(1, "request NAME");
                    e.kind = ReplayEvent::Kind::Request;
                    e.text = NonEmptyName(w[1], "NAME");
                    return;
                }
                if (kind == "focus") {
                    args(1, "focus true|false");
                    e.kind = ReplayEvent::Kind::Focus;
                    if (w[1] != "true" && w[1] != "false") throw WordError("focus takes true or false");
                    e.focused = w[1] == "true";
                    return;
                }
                if (kind == "screen") {
                    args(2, "screen WIDTH HEIGHT");
                    e.kind = ReplayEvent::Kind::Screen;
                    e.width = static_cast<int>(WholeNumber(w[1], "WIDTH", 1, kMaxScreen, " of pixels"));
                    e.height = static_cast<int>(WholeNumber(w[2], "HEIGHT", 1, kMaxScreen, " of pixels"));
                    return;
                }
                e.kind = ReplayEvent::Kind::Command;
                // A command keeps its line exactly as written. The checks below only find errors
                // early, with the line number; the values they read are dropped.
                e.text = lines_[next_];
                if (kind == "touch") {
                    args(4, "touch ID PHASE X Y");
                    WholeNumber(w[1], "ID", 0, std::numeric_limits<int>::max());
                    bool known = false;
                    tv::Input::ParsePhase(w[2], &known);
                    if (!known)
                        throw WordError("PHASE is began, moved, stationary, ended or canceled, got " +
                                        Quoted(w[2]));
                    Coordinate(w[3], "X");
                    Coordinate(w[4], "Y");
                } else if (kind == "key") {
                    args(2, "key NAME down|up");
                    if (!tv::Input::IsKnownKey(w[1])) throw WordError("unknown key " + Quoted(w[1]));
                    if (w[2] != "down" && w[2] != "up") throw WordError("key NAME takes down or up");
                } else if (kind == "click") {
                    args(1, "click PATH");
                    NonEmptyName(w[1], "PATH");
                } else if (kind == "call") {
                    args(2, "call PATH Type.Operation [ARG ...]", true);
                    NonEmptyName(w[1], "PATH");
                    Member(w[2]);
                    // Each further word is an argument and is checked on its own.
                    for (std::size_t i = 3; i < w.size(); ++i) Value(w[i]);
                } else if (kind == "set") {
                    args(3, "set PATH Type.field JSON");
                    NonEmptyName(w[1], "PATH");
                    Member(w[2]);
                    Value(w[3]);
                } else if (kind == "setstatic") {
                    args(2, "setstatic Type.field JSON");
                    Member(w[1]);
                    Value(w[2]);
                } else if (kind == "option" || kind == "device" || kind == "save") {
                    // Gives a line that is known but out of place its own message. "screen" is not
                    // in this list because it is also an event.
                    throw WordError(Quoted(kind) + " belongs before the first event");
                } else {
                    throw WordError("unknown event " + Quoted(kind));
                }
            },
            line);
        return e;
    }

    std::string name_;
    std::vector<std::string> lines_;
    // Index in lines_ of the next line to read, from 0.
    std::size_t next_ = 0;
};

}  // namespace

Replay ReadReplay(std::istream& in, const std::string& name) {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ReplayError(name, 0, "cannot read the replay");
    return Parser(name, text).Parse();
}

Replay ReadReplayFile(const std::string& path) {
    // Binary, as the recorder writes it, so the bytes arrive without any change to the line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(path, 0, "cannot open the replay");
    return ReadReplay(in, path);
}

// Writes everything before the first event. Left out are options that hold their default, such as
// ads "ready" or no scene, and those a replay does not carry, such as the script, the data folder
// and the bot's levels; read back, these have their defaults.
void ReplayWriter::Header(const Options& o, const DeviceFigures& device, int screenWidth, int screenHeight,
                          const SaveState& start) {
    out_ << kMagic << ' ' << kReplayVersion << '\n';
    // Written even when no seed is set, as the reader demands this line. The recorder fills in the
    // seed in use before it calls this.
    out_ << "option seed " << o.seed.value_or(0) << '\n';
    out_ << "option headless " << (o.headless ? "true" : "false") << '\n';
    if (o.dt > 0) out_ << "option dt " << ExactNumber(o.dt) << '\n';
    if (!o.scene.empty()) out_ << "option scene " << Word(o.scene) << '\n';
    if (o.level) out_ << "option level " << *o.level << '\n';
    out_ << "option network " << o.network << '\n';
    if (!o.deviceClass.empty()) out_ << "option device-class " << o.deviceClass << '\n';
    if (o.ads != "ready") out_ << "option ads " << o.ads << '\n';
    out_ << "option width " << o.width << '\n';
    out_ << "option height " << o.height << '\n';
    out_ << "device " << device.systemMemoryMB << ' ' << device.graphicsMemoryMB << ' '
         << device.processorCores << '\n';
    out_ << "screen " << screenWidth << ' ' << screenHeight << '\n';
    SaveLines(out_, "save", start);
}

void ReplayWriter::Event(const ReplayEvent& e) {
    switch (e.kind) {
        case ReplayEvent::Kind::Frame:
            // The number is the total up to and including this run, so the caller adds up the
            // frames before the call.
            out_ << "frame " << e.frame << ' ' << ExactNumber(e.dt) << '\n';
            break;
        case ReplayEvent::Kind::Command:
            // Goes out as it is, without quoting, so the text must be a whole valid command with
            // no line break in it.
            out_ << e.text << '\n';
            break;
        case ReplayEvent::Kind::Request:
            out_ << "request " << Word(e.text) << '\n';
            break;
        case ReplayEvent::Kind::Screen:
            out_ << "screen " << e.width << ' ' << e.height << '\n';
            break;
        case ReplayEvent::Kind::Focus:
            out_ << "focus " << (e.focused ? "true" : "false") << '\n';
            break;
    }
}

// `frames` must equal the number on the last frame line, or the reader refuses the file. Flushes
// but does not test the stream; the recorder does that after closing the file.
void ReplayWriter::End(const SaveState& final, std::uint64_t frames, const std::string& digest) {
    SaveLines(out_, "final", final);
    out_ << "end " << frames << ' ' << digest << '\n';
    out_.flush();
}

// Writes a replay held in memory through the same writer as a live recording. The events' line
// numbers are not written, as they only describe the file they were read from.
void WriteReplay(std::ostream& out, const Replay& r) {
    ReplayWriter w(out);
    w.Header(r.options, r.device, r.screenWidth, r.screenHeight, r.start);
    for (const ReplayEvent& e : r.events) w.Event(e);
    w.End(r.final, r.frames, r.digest);
}

std::string ExactNumber(double value) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double:
    // 0.1 stays "0.1", and 1.0 / 60.0 becomes "0.016666666666666666". A float widened first keeps
    // its own value: 0.1f gives "0.10000000149011612". The buffer has room for any double in this
    // form.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

// The words for the PHASE of a touch line. They must stay among those that tv::Input::ParsePhase
// knows, or a recorded touch would be refused when read.
const char* PhaseName(tv::TouchPhase phase) {
    switch (phase) {
        case tv::TouchPhase::Began:
            return "began";
        case tv::TouchPhase::Moved:
            return "moved";
        case tv::TouchPhase::Stationary:
            return "stationary";
        case tv::TouchPhase::Ended:
            return "ended";
        case tv::TouchPhase::Canceled:
            return "canceled";
    }
    // Reached only by a value outside the cases above.
    return "began";
}

}  // namespace app
