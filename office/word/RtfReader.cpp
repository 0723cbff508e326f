#include "office/word/RtfReader.h"

#include "office/word/WordDocument.h"
#include "platform/Windows1252.h"

#include <QSet>
#include <QStringDecoder>
#include <vector>

namespace {

enum class Destination { Body, PageHeading, Hidden };

struct GroupState {
    Destination destination = Destination::Body;
    int unicodeFallbackLength = 1; // \ucN: characters that stand in for each \uN
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isHiddenDestination(const QByteArray& word) {
    static const QSet<QByteArray> hidden{"fonttbl",
                                         "colortbl",
                                         "stylesheet",
                                         "info",
                                         "pict",
                                         "object",
                                         "footnote",
                                         "footer",
                                         "footerl",
                                         "footerr",
                                         "footerf",
                                         "fldinst",
                                         "listtable",
                                         "listoverridetable",
                                         "rsidtbl",
                                         "generator",
                                         "themedata",
                                         "latentstyles",
                                         "datastore",
                                         "xmlnstbl",
                                         "colorschememapping",
                                         "pgdsctbl"};
    return hidden.contains(word);
}

bool isPageHeading(const QByteArray& word) {
    return word == "header" || word == "headerl" || word == "headerr" || word == "headerf";
}

// One pass over the RTF text; the group stack says where the text goes.
class Parser {
public:
    explicit Parser(const QByteArray& rtf) : rtf_(rtf) {}

    WordDocument parse() {
        while (pos_ < rtf_.size()) {
            const char c = rtf_.at(pos_++);
            if (c == '{') {
                groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
                pendingFallback_ = 0;
            } else if (c == '}') {
                if (!groups_.empty())
                    groups_.pop_back();
                pendingFallback_ = 0;
            } else if (c == '\\') {
                controlSequence();
            } else if (c != '\r' && c != '\n') {
                text(Windows1252::decode(QByteArray(1, c)));
            }
        }
        return WordDocument(WordDocument::paragraphsOf(heading_), body_);
    }

private:
    GroupState& group() {
        if (groups_.empty())
            groups_.push_back(GroupState{});
        return groups_.back();
    }

    void text(const QString& characters) {
        if (pendingFallback_ > 0) {
            --pendingFallback_;
            return;
        }
        if (group().destination == Destination::Body)
            body_ += characters;
        else if (group().destination == Destination::PageHeading)
            heading_ += characters;
    }

    void controlSequence() {
        if (pos_ >= rtf_.size())
            return;
        const char symbol = rtf_.at(pos_);
        if (!isLetter(symbol)) {
            ++pos_;
            controlSymbol(symbol);
            return;
        }
        const qsizetype wordStart = pos_;
        while (pos_ < rtf_.size() && isLetter(rtf_.at(pos_)))
            ++pos_;
        const QByteArray word = rtf_.sliced(wordStart, pos_ - wordStart);
        const qsizetype parameterStart = pos_;
        if (pos_ < rtf_.size() && rtf_.at(pos_) == '-')
            ++pos_;
        while (pos_ < rtf_.size() && isDigit(rtf_.at(pos_)))
            ++pos_;
        const bool hasParameter = pos_ > parameterStart;
        const int parameter =
            hasParameter ? rtf_.sliced(parameterStart, pos_ - parameterStart).toInt() : 0;
        if (pos_ < rtf_.size() && rtf_.at(pos_) == ' ')
            ++pos_; // the delimiter belongs to the control word
        controlWord(word, hasParameter, parameter);
    }

    void controlSymbol(char symbol) {
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            text(QString(QLatin1Char(symbol)));
            break;
        case '~':
            text(QString(QChar(0x00A0)));
            break;
        case '_':
            text(QString(QChar(0x2011)));
            break;
        case '\'':
            hexCharacter();
            break;
        case '*':
            group().destination = Destination::Hidden; // an optional part we do not know
            break;
        case '\r':
        case '\n':
            text(QStringLiteral("\n"));
            break;
        default:
            break; // optional hyphen and the like: no text
        }
    }

    void hexCharacter() {
        if (pos_ + 2 > rtf_.size())
            return;
        const int high = hexValue(rtf_.at(pos_));
        const int low = hexValue(rtf_.at(pos_ + 1));
        pos_ += 2;
        if (high >= 0 && low >= 0)
            text(Windows1252::decode(QByteArray(1, static_cast<char>(high * 16 + low))));
    }

    void controlWord(const QByteArray& word, bool hasParameter, int parameter) {
        if (word == "par" || word == "line" || word == "sect" || word == "page") {
            text(QStringLiteral("\n"));
        } else if (word == "tab") {
            text(QStringLiteral("\t"));
        } else if (word == "u" && hasParameter) {
            text(QString(QChar(static_cast<char16_t>(parameter))));
            pendingFallback_ = group().unicodeFallbackLength;
        } else if (word == "uc" && hasParameter) {
            group().unicodeFallbackLength = parameter;
        } else if (word == "bin" && hasParameter && parameter > 0) {
            pos_ += parameter; // binary picture data
        } else if (isPageHeading(word)) {
            if (group().destination != Destination::Hidden)
                group().destination = Destination::PageHeading;
        } else if (isHiddenDestination(word)) {
            group().destination = Destination::Hidden;
        }
    }

    const QByteArray& rtf_;
    qsizetype pos_ = 0;
    std::vector<GroupState> groups_;
    int pendingFallback_ = 0;
    QString body_;
    QString heading_;
};

QString decodePlainText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? Windows1252::decode(bytes) : text;
}

} // namespace

namespace RtfReader {

WordDocument read(const QByteArray& bytes) {
    if (bytes.startsWith("{\\rtf"))
        return Parser(bytes).parse();
    return WordDocument({}, decodePlainText(bytes));
}

} // namespace RtfReader
