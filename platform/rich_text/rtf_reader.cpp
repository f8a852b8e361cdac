/*
 * Reads an RTF document into RichChars in one pass. run() walks the bytes: '{' pushes a copy of
 * the top GroupState so formatting is scoped to the group, and '}' pops it. Control words are
 * looked up in knownWords and applied to the top group. Text bytes are decoded through the current
 * font's code page and sent to the group's destination: the output, the font table, the colour
 * table or nowhere. The tables fill fonts_ and colours_ as they are read. currentFormat caches the
 * CharFormat for the top state, and formatValid_ is cleared whenever a table or document default
 * changes. Every error throws RichTextError with the byte offset of the token that failed.
 */
#include "platform/rich_text/rtf_reader.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/rich_text/code_page.h"
#include "platform/rich_text/utf8.h"

namespace quelvar::platform {

namespace {

// Only this prefix is checked, so any \rtf version number is accepted.
constexpr std::string_view kRtfSignature = "{\\rtf";
constexpr int kMaxFontNumber = 32767;
constexpr int kMaxHalfPoints = 3276;  // 1638 points, the largest size word processors offer
// Ten digits hold every int32 and keep the long long sum from overflowing. For example,
// "\fs12345678901" fails at its eleventh digit.
constexpr int kMaxParameterDigits = 10;
// Stands in for surrogate halves that arrive without their partner.
constexpr char32_t kReplacement = 0xFFFD;

// Where the text of a group goes.
enum class Destination { Text, Skip, FontTable, FontEntry, ColourTable };

// Character covers the words that each stand for one fixed character, kept in WordInfo::ch.
enum class Word {
    Bin,
    FontTable,
    ColourTable,
    SkipDestination,
    DefaultFont,
    AnsiCodePage,
    Font,
    FontCharset,
    FontCodePage,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Plain,
    Colour,
    Red,
    Green,
    Blue,
    UnicodeSkip,
    Unicode,
    Paragraph,
    Character,
};

struct WordInfo {
    Word word;
    char32_t ch = 0;  // for Word::Character
};

// Built once on first use. The keys view string literals, which live for the whole program.
const std::unordered_map<std::string_view, WordInfo>& knownWords() {
    static const auto table = [] {
        std::unordered_map<std::string_view, WordInfo> words = {
            {"bin", {Word::Bin}},
            {"fonttbl", {Word::FontTable}},
            {"colortbl", {Word::ColourTable}},
            {"deff", {Word::DefaultFont}},
            {"ansicpg", {Word::AnsiCodePage}},
            {"f", {Word::Font}},
            {"fcharset", {Word::FontCharset}},
            {"cpg", {Word::FontCodePage}},
            {"fs", {Word::FontSize}},
            {"b", {Word::Bold}},
            {"i", {Word::Italic}},
            {"ulnone", {Word::UnderlineNone}},
            {"plain", {Word::Plain}},
            {"cf", {Word::Colour}},
            {"red", {Word::Red}},
            {"green", {Word::Green}},
            {"blue", {Word::Blue}},
            {"uc", {Word::UnicodeSkip}},
            {"u", {Word::Unicode}},
            {"par", {Word::Paragraph}},
            {"line", {Word::Character, U'\n'}},
            {"sect", {Word::Character, U'\n'}},
            {"page", {Word::Character, U'\n'}},
            {"row", {Word::Character, U'\n'}},
            {"tab", {Word::Character, U'\t'}},
            {"cell", {Word::Character, U'\t'}},
            {"nestcell", {Word::Character, U'\t'}},
            {"emdash", {Word::Character, U'\u2014'}},
            {"endash", {Word::Character, U'\u2013'}},
            {"emspace", {Word::Character, U'\u2003'}},
            {"enspace", {Word::Character, U'\u2002'}},
            {"qmspace", {Word::Character, U'\u2005'}},
            {"bullet", {Word::Character, U'\u2022'}},
            {"lquote", {Word::Character, U'\u2018'}},
            {"rquote", {Word::Character, U'\u2019'}},
            {"ldblquote", {Word::Character, U'\u201C'}},
            {"rdblquote", {Word::Character, U'\u201D'}},
            {"zwj", {Word::Character, U'\u200D'}},
            {"zwnj", {Word::Character, U'\u200C'}},
            {"ltrmark", {Word::Character, U'\u200E'}},
            {"rtlmark", {Word::Character, U'\u200F'}},
        };
        // Every kind of underline reads as underlined (\ulc is its colour, not one of them).
        for (std::string_view ul : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                    "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd",
                                    "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"}) {
            // emplace leaves a key already present unchanged.
            words.emplace(ul, WordInfo{Word::Underline});
        }
        // Destinations whose content is not part of the text.
        for (std::string_view skipped : {"annotation",
                                         "author",
                                         "buptim",
                                         "colorschememapping",
                                         "comment",
                                         "company",
                                         "creatim",
                                         "datastore",
                                         "doccomm",
                                         "falt",
                                         "fchars",
                                         "filetbl",
                                         "fldinst",
                                         "fname",
                                         "footer",
                                         "footerf",
                                         "footerl",
                                         "footerr",
                                         "footnote",
                                         "generator",
                                         "header",
                                         "headerf",
                                         "headerl",
                                         "headerr",
                                         "info",
                                         "keywords",
                                         "latentstyles",
                                         "lchars",
                                         "listoverridetable",
                                         "listtable",
                                         "listtext",
                                         "mmathPr",
                                         "nonshppict",
                                         "objdata",
                                         "object",
                                         "operator",
                                         "panose",
                                         "pgdsctbl",
                                         "pict",
                                         "pn",
                                         "pntext",
                                         "pntxta",
                                         "pntxtb",
                                         "printim",
                                         "private",
                                         "revtbl",
                                         "revtim",
                                         "rsidtbl",
                                         "stylesheet",
                                         "subject",
                                         "tc",
                                         "template",
                                         "themedata",
                                         "title",
                                         "txe",
                                         "xe",
                                         "xmlnstbl"}) {
            // These words send the rest of their group to Skip, as \* does for any word that
            // follows it.
            words.emplace(skipped, WordInfo{Word::SkipDestination});
        }
        return words;
    }();
    return table;
}

// A copy is pushed at each '{', so a '}' brings back the enclosing group's formatting without any
// undo.
struct GroupState {
    Destination destination = Destination::Text;
    bool ignorableNext = false;  // after \*: the next control word names a skipped destination
    int font = -1;               // -1: the document's default font (\deff)
    // 24 half points, that is 12 points, until \fs says otherwise.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = -1;  // index into the colour table; -1: automatic
    int unicodeSkip = 1;

    // The parts of the state that make a character's format.
    bool sameFormat(const GroupState& other) const {
        return font == other.font && halfPoints == other.halfPoints && bold == other.bold &&
               italic == other.italic && underline == other.underline && colour == other.colour;
    }
};

struct Font {
    std::string name;
    // Counts code points, so kRtfMaxFontNameLength limits characters, not UTF-8 bytes.
    int nameLength = 0;  // in characters
    int charset = -1;    // -1: the entry names none
    // Set by \cpg. pageOf prefers it over the charset.
    const CodePage* codePage = nullptr;
};

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Valid only after isHexDigit. c | 0x20 lowercases a letter, so 'B' becomes 'b' and gives 11.
int hexValue(char c) {
    if (c <= '9') {
        return c - '0';
    }
    return (c | 0x20) - 'a' + 10;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks are trimmed at both ends. An all-blank name becomes empty, and currentFormat then falls
// back to the caller's font name.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Used once: run() moves out_ away, so each readRtf call builds a new Parser.
class Parser {
  public:
    Parser(std::string_view in, std::string_view fallbackFontName)
        : in_(in), fallbackFontName_(fallbackFontName) {}

    // run() returns after the brace that closes the outermost group. The first byte is always '{',
    // because isRtf was checked, so groups_ is never empty when a byte is handled.
    std::vector<RichChar> run() {
        if (!isRtf(in_)) {
            throw RichTextError("not RTF: it does not start with {\\rtf");
        }
        while (pos_ < in_.size()) {
            tokenStart_ = pos_;
            const char c = in_[pos_];
            if (c == '{') {
                openGroup();
            } else if (c == '}') {
                closeGroup();
                if (groups_.empty()) {
                    // Once the outermost group has closed, the rest is only scanned for a stray
                    // '}'.
                    checkTrailingBytes();
                    break;
                }
            } else if (c == '\\') {
                controlToken();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                ++pos_;
                if (!skippingFallback()) {
                    textByte(static_cast<unsigned char>(c));
                }
            }
        }
        if (!groups_.empty()) {
            tokenStart_ = pos_;
            fail("cut short: the document ends inside " + std::to_string(groups_.size()) +
                 " open group(s)");
        }
        // Word processors end the last paragraph with \par as well; that mark
        // closes the document and is not a line break of its text.
        if (endsWithParagraph_) {
            // For example, "{\rtf1 a\par}" gives just "a", while "{\rtf1 a\par b}" keeps the break
            // because 'b' cleared the flag. The flag is set only right after a \n went into out_,
            // so out_ is not empty here.
            out_.pop_back();
        }
        return std::move(out_);
    }

  private:
    [[noreturn]] void fail(const std::string& reason) const {
        // The offset is where the failing token began.
        throw RichTextError(reason + " (at byte " + std::to_string(tokenStart_) + ")");
    }

    GroupState& top() { return groups_.back(); }

    void openGroup() {
        // The depth limit also bounds the memory groups_ can take.
        if (static_cast<int>(groups_.size()) >= kRtfMaxGroupDepth) {
            fail("groups nested more than " + std::to_string(kRtfMaxGroupDepth) + " deep");
        }
        ++pos_;
        skipRemaining_ = 0;  // a brace ends a \u fallback early
        GroupState state = groups_.empty() ? GroupState{} : top();
        // \* applies only to the group it begins, so a nested group starts without it.
        state.ignorableNext = false;
        if (state.destination == Destination::FontTable) {
            state.destination = Destination::FontEntry;
        }
        groups_.push_back(state);
    }

    void closeGroup() {
        ++pos_;
        // run stops at the outermost '}', so there is always a group to pop here.
        skipRemaining_ = 0;
        // A high surrogate still waiting for its pair was text of this group
        // and goes where the group's text goes.
        flushPendingHigh();
        groups_.pop_back();
        // An entry may end at its brace without a ';'; only a group inside
        // the entry (such as {\*\panose}) leaves it open.
        if (groups_.empty() || top().destination != Destination::FontEntry) {
            finishFont();
        }
    }

    // What follows the document's closing brace is ignored, as readers do
    // (WordPad ends its files with a line end and a NUL), except a closing
    // brace: then the braces do not match.
    void checkTrailingBytes() {
        // Only a '}' matters; any other trailing byte is passed over.
        for (; pos_ < in_.size(); ++pos_) {
            if (in_[pos_] == '}') {
                tokenStart_ = pos_;
                fail("unbalanced braces: a closing brace after the end of the document");
            }
        }
    }

    // Each call uses up one fallback unit: a byte, an escape, a control word or a \bin block.
    bool skippingFallback() {
        if (skipRemaining_ == 0) {
            return false;
        }
        --skipRemaining_;
        return true;
    }

    // A letter after the backslash makes a control word, and anything else a one-character control
    // symbol.
    void controlToken() {
        ++pos_;  // the backslash
        if (pos_ >= in_.size()) {
            fail("cut short: the document ends inside a control word");
        }
        const char c = in_[pos_];
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++pos_;
        if (c == '\'') {
            // Two more bytes must exist for the hex pair.
            if (pos_ + 2 > in_.size()) {
                fail("cut short: the document ends inside a \\' escape");
            }
            if (!isHexDigit(in_[pos_]) || !isHexDigit(in_[pos_ + 1])) {
                fail("a \\' escape is not followed by two hexadecimal digits");
            }
            // For example, "\'e9" gives 14 * 16 + 9 = 233, decoded through the code page of the
            // current font or of the open font entry.
            const int byte = hexValue(in_[pos_]) * 16 + hexValue(in_[pos_ + 1]);
            pos_ += 2;
            if (!skippingFallback()) {
                // Escaped bytes are not literal, so an escaped ';' does not end a table entry.
                text(pageForText().decode(static_cast<unsigned char>(byte)), false);
            }
            return;
        }
        // Any other control symbol also counts as one fallback character. The check comes after
        // the \' branch so that the escape's hex digits are consumed even when it is skipped.
        if (skippingFallback()) {
            return;
        }
        switch (c) {
            case '\\':
            case '{':
            case '}':
                text(static_cast<unsigned char>(c), false);
                break;
            case '~':
                text(U'\u00A0', false);
                break;
            case '-':
                text(U'\u00AD', false);
                break;
            case '_':
                text(U'\u2011', false);
                break;
            // The next control word decides the group's fate: see applyWord.
            case '*':
                top().ignorableNext = true;
                break;
            // A backslash before a raw line end acts as \par.
            case '\r':
            case '\n':
                paragraph();
                break;
            default:
                break;  // other control symbols carry no text
        }
    }

    // Reads letters, then an optional '-' and digits, then an optional delimiter space, and passes
    // the result on to applyWord.
    void controlWord() {
        const std::size_t nameStart = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_])) {
            ++pos_;
        }
        const std::string_view name = in_.substr(nameStart, pos_ - nameStart);
        bool hasParameter = false;
        long long parameter = 0;
        // A '-' counts only before a digit, so in "\f-" the '-' stays to be read as text.
        const bool negative = pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1]);
        if (negative) {
            ++pos_;
        }
        const std::size_t digitsStart = pos_;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            if (pos_ - digitsStart == kMaxParameterDigits) {
                fail("the number after \\" + std::string(name) + " is out of range");
            }
            parameter = parameter * 10 + (in_[pos_] - '0');
            ++pos_;
            hasParameter = true;
        }
        if (negative) {
            parameter = -parameter;
        }
        // Ten digits pass the digit limit, but, for example, 9999999999 is above INT32_MAX and is
        // refused here.
        if (parameter > INT32_MAX || parameter < INT32_MIN) {
            fail("the number after \\" + std::string(name) + " is out of range");
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') {
            ++pos_;  // the delimiter belongs to the word
        }
        // A control word must be followed by at least the closing brace. A document ending right
        // after one fails here with this message instead of the open-group one.
        if (pos_ >= in_.size()) {
            fail("cut short: the document ends after \\" + std::string(name));
        }
        // A word with no digits passes 0 with hasParameter false. This lets "\b" mean on while
        // "\b0" means off.
        applyWord(name, hasParameter, static_cast<int>(parameter));
    }

    // Returns the value so a check and its use fit in one expression.
    int inRange(std::string_view name, int value, int low, int high) const {
        if (value < low || value > high) {
            fail("\\" + std::string(name) + std::to_string(value) + " is out of range (" +
                 std::to_string(low) + " to " + std::to_string(high) + ")");
        }
        return value;
    }

    void applyWord(std::string_view name, bool hasParameter, int parameter) {
        // \bin is handled before the fallback, skip and destination checks, because its bytes must
        // be stepped over everywhere; otherwise they would be read as text or braces.
        if (name == "bin") {
            binaryData(parameter);
            return;
        }
        if (skippingFallback()) {
            return;
        }
        GroupState& state = top();
        if (state.destination == Destination::Skip) {
            return;
        }
        // Any word after \*, known or not, sends the group to Skip.
        if (state.ignorableNext) {
            state.ignorableNext = false;
            state.destination = Destination::Skip;
            return;
        }
        const auto& words = knownWords();
        const auto found = words.find(name);
        // An unknown word is ignored, but the text around it still goes to the current
        // destination.
        if (found == words.end()) {
            return;  // words we do not know carry nothing we show
        }
        const bool inFontTable = state.destination == Destination::FontTable ||
                                 state.destination == Destination::FontEntry;
        // "\b" and "\b1" turn bold on; "\b0" turns it off.
        const bool on = !hasParameter || parameter != 0;
        switch (found->second.word) {
            case Word::Bin:
                break;  // handled above
            case Word::FontTable:
                state.destination = Destination::FontTable;
                break;
            case Word::ColourTable:
                state.destination = Destination::ColourTable;
                colourStarted_ = false;
                break;
            case Word::SkipDestination:
                state.destination = Destination::Skip;
                break;
            case Word::DefaultFont:
                // The default font affects every character without its own \f, so the cached
                // format is rebuilt.
                defaultFont_ = inRange(name, parameter, 0, kMaxFontNumber);
                formatValid_ = false;
                break;
            case Word::AnsiCodePage:
                // A page with no table gives nullptr, and pageOf then falls back to 1252.
                ansiPage_ = CodePage::find(inRange(name, parameter, 0, 65535));
                formatValid_ = false;
                break;
            case Word::Font:
                // Inside the font table \fN opens entry N. Elsewhere it selects font N, which may
                // have no entry; currentFormat then uses the default font.
                inRange(name, parameter, 0, kMaxFontNumber);
                if (inFontTable) {
                    startFont(parameter);
                } else {
                    state.font = parameter;
                }
                break;
            case Word::FontCharset:
                // A charset outside an open entry has nothing to attach to and is dropped.
                if (inFontTable && openFont_ != nullptr) {
                    openFont_->charset = inRange(name, parameter, 0, 255);
                    formatValid_ = false;
                }
                break;
            case Word::FontCodePage:
                if (inFontTable && openFont_ != nullptr) {
                    openFont_->codePage = CodePage::find(inRange(name, parameter, 0, 65535));
                    formatValid_ = false;
                }
                break;
            case Word::FontSize:
                // "\fs0" fails, since sizes start at one half point.
                state.halfPoints = inRange(name, parameter, 1, kMaxHalfPoints);
                break;
            case Word::Bold:
                state.bold = on;
                break;
            case Word::Italic:
                state.italic = on;
                break;
            case Word::Underline:
                state.underline = on;
                break;
            case Word::UnderlineNone:
                state.underline = false;
                break;
            case Word::Plain:
                // \plain resets character formatting only. The tables and the \deff font stay, and
                // -1 selects the default font.
                state.font = -1;
                state.halfPoints = 24;
                state.bold = state.italic = state.underline = false;
                state.colour = -1;
                break;
            case Word::Colour:
                // The index is not checked against the table here; currentFormat treats one past
                // the end as automatic.
                state.colour = inRange(name, parameter, 0, INT32_MAX);
                break;
            case Word::Red:
                colourPart(0, inRange(name, parameter, 0, 255));
                break;
            case Word::Green:
                colourPart(8, inRange(name, parameter, 0, 255));
                break;
            case Word::Blue:
                colourPart(16, inRange(name, parameter, 0, 255));
                break;
            case Word::UnicodeSkip:
                state.unicodeSkip = inRange(name, parameter, 0, 32767);
                break;
            case Word::Unicode:
                unicode(inRange(name, parameter, -32768, 65535));
                break;
            case Word::Paragraph:
                paragraph();
                break;
            case Word::Character:
                text(found->second.ch, false);
                break;
        }
    }

    void binaryData(int length) {
        if (length < 0) {
            fail("\\bin" + std::to_string(length) + " is out of range");
        }
        // Counts only the bytes after the word and its delimiter space.
        const std::size_t available = in_.size() - pos_;
        if (static_cast<std::size_t>(length) > available) {
            fail("cut short: \\bin announces " + std::to_string(length) + " bytes but only " +
                 std::to_string(available) + " follow");
        }
        pos_ += static_cast<std::size_t>(length);
        skippingFallback();  // binary data counts as one fallback character
    }

    void startFont(int number) {
        // Every \f in the table counts, including a reused number, so the limit bounds the work as
        // well as fonts_.
        if (++fontCount_ > kRtfMaxFonts) {
            fail("the font table holds more than " + std::to_string(kRtfMaxFonts) + " fonts");
        }
        // Closes an earlier entry that ended without ';'.
        finishFont();
        Font& font = fonts_[number];
        // A repeated number replaces the older entry. openFont_ may point into fonts_ because
        // unordered_map keeps element references valid across insertions.
        font = Font{};
        openFont_ = &font;
        formatValid_ = false;
    }

    void appendToFontName(char32_t c) {
        Font& font = *openFont_;
        // Leading blanks are dropped, and characters past the length limit are dropped silently.
        const bool leadingBlank = font.name.empty() && (c == U' ' || c == U'\t');
        if (leadingBlank || font.nameLength == kRtfMaxFontNameLength) {
            return;
        }
        appendUtf8(font.name, c);
        ++font.nameLength;
    }

    void finishFont() {
        if (openFont_ != nullptr) {
            openFont_->name = trimmed(openFont_->name);
            openFont_ = nullptr;
            formatValid_ = false;
        }
    }

    // Colours are 0x00BBGGRR: red in the low byte, blue in the third.
    void colourPart(int shift, int value) {
        // Colour components outside the colour table are ignored.
        if (top().destination != Destination::ColourTable) {
            return;
        }
        if (!colourStarted_) {
            colourValue_ = 0;
            colourStarted_ = true;
        }
        colourValue_ = (colourValue_ & ~(0xFFu << shift)) | static_cast<std::uint32_t>(value)
                                                                << shift;
    }

    void unicode(int value) {
        char32_t c = static_cast<char32_t>(value < 0 ? value + 65536 : value);
        // Set for both surrogate halves, so each half's fallback is skipped and does not break the
        // pair. Any real character in between would flush the high half as U+FFFD.
        skipRemaining_ = top().unicodeSkip;
        if (c >= 0xD800 && c <= 0xDBFF) {
            flushPendingHigh();
            pendingHigh_ = c;
            return;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) {
            // A low half with no high half before it becomes U+FFFD.
            if (pendingHigh_ == 0) {
                c = kReplacement;
            } else {
                c = 0x10000 + ((pendingHigh_ - 0xD800) << 10) + (c - 0xDC00);
                pendingHigh_ = 0;
            }
        }
        text(c, false);
    }

    void paragraph() {
        text(U'\n', false);
        if (top().destination == Destination::Text) {
            endsWithParagraph_ = true;
        }
    }

    // Control bytes below 0x20, apart from tab, are dropped. Bytes below 0x80 decode as ASCII
    // through any page.
    void textByte(unsigned char byte) {
        if (byte == '\t') {
            text(U'\t', true);
        } else if (byte >= 0x20) {
            text(pageForText().decode(byte), true);
        }
        // other raw control bytes are not text in RTF
    }

    // One character for the current destination; literal tells a plain byte
    // from an escaped one, since only a plain ';' ends a table entry.
    void text(char32_t c, bool literal) {
        // Flushing first keeps an unpaired high half in order, ahead of this character.
        flushPendingHigh();
        switch (top().destination) {
            case Destination::Text:
                out_.push_back(RichChar{c, currentFormat()});
                endsWithParagraph_ = false;
                break;
            case Destination::FontTable:
            case Destination::FontEntry:
                // Text in the table with no entry open has nowhere to go and is dropped.
                if (openFont_ == nullptr) {
                    break;
                }
                if (literal && c == U';') {
                    finishFont();
                } else {
                    appendToFontName(c);
                }
                break;
            case Destination::ColourTable:
                if (literal && c == U';') {
                    // Entries are indexed in the order of their ';', which is the index \cf uses.
                    // An entry with no components is stored as nullopt, meaning automatic.
                    colours_.push_back(colourStarted_ ? std::optional(colourValue_) : std::nullopt);
                    colourStarted_ = false;
                    formatValid_ = false;
                }
                break;
            case Destination::Skip:
                break;
        }
    }

    // A high surrogate without its low half reads as the replacement character.
    void flushPendingHigh() {
        // A pendingHigh_ of 0 means none, since 0 is never a surrogate.
        if (pendingHigh_ != 0) {
            pendingHigh_ = 0;
            text(kReplacement, false);
        }
    }

    const Font* findFont(int number) const {
        const auto found = fonts_.find(number);
        return found == fonts_.end() ? nullptr : &found->second;
    }

    // Page priority: the font's \cpg, then its \fcharset through forCharset, then the document's
    // \ansicpg, then 1252.
    const CodePage& pageOf(const Font* font) const {
        if (font != nullptr && font->codePage != nullptr) {
            return *font->codePage;
        }
        if (font != nullptr && font->charset >= 0) {
            if (const CodePage* page = CodePage::forCharset(font->charset)) {
                return *page;
            }
        }
        return ansiPage_ != nullptr ? *ansiPage_ : *CodePage::find(1252);
    }

    // Font names are decoded with their own entry's page. Elsewhere the current font's page is
    // used, which currentFormat computes as a side effect.
    const CodePage& pageForText() {
        const Destination destination = top().destination;
        if (destination == Destination::FontTable || destination == Destination::FontEntry) {
            return pageOf(openFont_);
        }
        currentFormat();
        return *formatPage_;
    }

    // The format of the next character, worked out again only when the state changed.
    const CharFormat& currentFormat() {
        // Rebuilt when formatValid_ is false or the top state's format fields differ from those it
        // was built from. The font is the group's \f if it has an entry, otherwise the \deff font,
        // and with neither, the fallback name.
        const GroupState& state = top();
        if (formatValid_ && state.sameFormat(formatState_)) {
            return format_;
        }
        const Font* font = state.font >= 0 ? findFont(state.font) : nullptr;
        if (font == nullptr) {
            font = findFont(defaultFont_);
        }
        formatPage_ = &pageOf(font);
        format_.fontName =
            font != nullptr && !font->name.empty() ? font->name : std::string(fallbackFontName_);
        // For example, a font with \fcharset238 gives 238. A font without one, under \ansicpg1250,
        // gives charsetFor(1250).
        format_.charset = font != nullptr && font->charset >= 0
                              ? font->charset
                              : CodePage::charsetFor(formatPage_->number());
        // For example, \fs17 gives 8.5 points.
        format_.pointSize = state.halfPoints / 2.0;
        format_.weight = state.bold ? 700 : 400;
        format_.italic = state.italic;
        format_.underline = state.underline;
        format_.colour =
            state.colour >= 0 && static_cast<std::size_t>(state.colour) < colours_.size()
                ? colours_[state.colour]
                : std::nullopt;
        formatState_ = state;
        formatValid_ = true;
        return format_;
    }

    // A view: the input must outlive the parser.
    std::string_view in_;
    std::size_t pos_ = 0;
    std::size_t tokenStart_ = 0;  // where the token being read began, for messages
    std::string_view fallbackFontName_;
    std::vector<GroupState> groups_;

    // Keyed by the \f number, not by the order in the table.
    std::unordered_map<int, Font> fonts_;
    int fontCount_ = 0;
    Font* openFont_ = nullptr;  // the font table entry being read
    int defaultFont_ = 0;
    const CodePage* ansiPage_ = CodePage::find(1252);

    std::vector<std::optional<std::uint32_t>> colours_;
    std::uint32_t colourValue_ = 0;
    bool colourStarted_ = false;

    int skipRemaining_ = 0;  // fallback characters still to skip after \u
    char32_t pendingHigh_ = 0;

    bool formatValid_ = false;
    GroupState formatState_;
    CharFormat format_;
    const CodePage* formatPage_ = nullptr;

    std::vector<RichChar> out_;
    bool endsWithParagraph_ = false;
};

}  // namespace

// Exact prefix match: leading blanks or any other byte before "{\rtf" make the input plain text.
bool isRtf(std::string_view bytes) {
    return bytes.starts_with(kRtfSignature);
}

// A new Parser per call, so nothing is shared between calls.
std::vector<RichChar> readRtf(std::string_view bytes, std::string_view fallbackFontName) {
    return Parser(bytes, fallbackFontName).run();
}

}  // namespace quelvar::platform
