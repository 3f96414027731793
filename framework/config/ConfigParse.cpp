#include "framework/commands/Commands.h"
#include "framework/commands/ConfigLanguage.h"
#include "framework/config/Config.h"
#include "framework/config/Diagnostics.h"
#include "framework/config/OptionalFile.h"
#include "framework/config/ParseScope.h"
#include "framework/config/ScriptText.h"
#include "framework/util/InputFile.h"
#include "framework/util/Paths.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <streambuf>
#include <vector>

namespace Tarnel {

namespace {

constexpr size_t kMaxFileNesting = 64;
constexpr size_t kMaxFilesPerParse = 10000;
constexpr int kMaxReplacements = 1000;
// Bounds the recursion over references nested inside reference names.
constexpr int kMaxNameNesting = 64;
// Values that refer to earlier values twice would double with every line.
constexpr size_t kMaxExpandedLength = size_t(1) << 20;
// Lines that each stay below that can still add up: one outermost parse
// handles at most this much text, counting every line as it runs.
constexpr size_t kMaxParseText = size_t(64) << 20;

std::string withoutExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Shows the outer file's own names again after an included file ended.
void restoreParsingNames(Config& store, const std::string& file)
{
    Config::Instance().stringTable.Set("Config.ParsingFile", file);
    store.Insert("Config.ParsingPath", getFolderPath(file));
    store.Insert("Config.ParsingName", withoutExtension(getFileName(file)));
    store.Insert("Config.ParsingFile", file);
}

class Expander {
public:
    Expander(Config& store, char open)
        : store_(store), open_(open), close_(open == '{' ? '}' : ')')
    {
    }

    std::string run(std::string text, int nesting)
    {
        if (nesting > kMaxNameNesting) {
            stop(std::to_string(kMaxNameNesting) + " nested names");
            return text;
        }
        size_t from = 0;
        while (!stopped_) {
            const size_t dollar = findReference(text, from);
            if (dollar == std::string::npos)
                return text;
            const size_t close = matchingClose(text, dollar + 1);
            if (close == std::string::npos)
                return text;
            if (replacements_ == kMaxReplacements) {
                stop(std::to_string(kMaxReplacements) + " replacements");
                return text;
            }
            const std::string name = run(text.substr(dollar + 2, close - dollar - 2), nesting + 1);
            if (stopped_)
                return text;
            const std::string value = valueOf(name);
            if (text.size() - (close + 1 - dollar) + value.size() > kMaxExpandedLength) {
                stop("a line of " + std::to_string(kMaxExpandedLength) + " bytes");
                return text;
            }
            ++replacements_;
            text.replace(dollar, close + 1 - dollar, value);
            // Text before the reference holds no reference; only a '$' just
            // before it can start one with the value.
            from = dollar == 0 ? 0 : dollar - 1;
        }
        return text;
    }

private:
    size_t findReference(const std::string& text, size_t from) const
    {
        for (size_t i = text.find('$', from); i != std::string::npos; i = text.find('$', i + 1))
            if (i + 1 < text.size() && text[i + 1] == open_)
                return i;
        return std::string::npos;
    }

    size_t matchingClose(const std::string& text, size_t openAt) const
    {
        int depth = 0;
        for (size_t i = openAt; i < text.size(); ++i) {
            if (text[i] == open_)
                ++depth;
            else if (text[i] == close_ && --depth == 0)
                return i;
        }
        return std::string::npos;
    }

    std::string valueOf(const std::string& name)
    {
        {
            std::lock_guard<std::mutex> lock(store_.dataMutex);
            const auto text = store_.textTable.find(name);
            if (text != store_.textTable.end())
                return text->second;
            if (store_.pointerTable.count(name))
                return std::string();
        }
        std::printf("Unabled to expand: [%s].\nMake sure it is defined and terminated with a semi-colon.\n",
                    name.c_str());
        std::fflush(stdout);
        return "#";
    }

    void stop(const std::string& bound)
    {
        stopped_ = true;
        WriteError("!Config::Expand: stopped at " + bound + "; the rest of the line is left unexpanded.\n");
    }

    Config& store_;
    const char open_;
    const char close_;
    int replacements_ = 0;
    bool stopped_ = false;
};

// Hands on at most `limit` bytes of another stream buffer, a block at a
// time, and notes when the source had more: a file of one endless line must
// not be taken into memory whole.
class CappedBuffer : public std::streambuf {
public:
    CappedBuffer(std::streambuf& source, size_t limit) : source_(source), left_(limit), block_(16 * 1024) {}

    bool cut() const { return cut_; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (left_ == 0) {
            cut_ = !traits_type::eq_int_type(source_.sgetc(), traits_type::eof());
            return traits_type::eof();
        }
        const std::streamsize got =
            source_.sgetn(block_.data(), static_cast<std::streamsize>(std::min(block_.size(), left_)));
        if (got <= 0)
            return traits_type::eof();
        left_ -= static_cast<size_t>(got);
        setg(block_.data(), block_.data(), block_.data() + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::streambuf& source_;
    size_t left_;
    std::vector<char> block_;
    bool cut_ = false;
};

size_t textLeft() { return kMaxParseText - std::min(kMaxParseText, ParseScope::countText(0)); }

void stopForText()
{
    const std::vector<std::string>& files = ParseScope::files();
    WriteError("!Config::ParseFile: More than " + std::to_string(kMaxParseText >> 20) +
               " MiB of text in one parse at \"" + (files.empty() ? std::string() : files.back()) +
               "\"; parsing stopped.\n");
    ParseScope::abandon();
}

// Counts a line's text against the parse's bound; past it, the parse ends.
bool chargeText(size_t bytes)
{
    if (ParseScope::countText(bytes) <= kMaxParseText)
        return true;
    stopForText();
    return false;
}

}  // namespace

std::string Config::Expand(const std::string& text, char open)
{
    return Expander(*this, open).run(text, 0);
}

bool Config::ParseFile(const std::string& fileName)
{
    ParseScope scope(*this, false);
    std::vector<std::string>& files = ParseScope::files();
    if (files.size() >= kMaxFileNesting) {
        WriteError("!Config::ParseFile: Files nested deeper than " + std::to_string(kMaxFileNesting) +
                   " at \"" + fileName + "\"; parsing stopped.\n");
        ParseScope::abandon();
        return false;
    }
    if (ParseScope::countOpenedFile() > kMaxFilesPerParse) {
        WriteError("!Config::ParseFile: More than " + std::to_string(kMaxFilesPerParse) +
                   " files in one parse at \"" + fileName + "\"; parsing stopped.\n");
        ParseScope::abandon();
        return false;
    }
    // A device never ends ("include /dev/zero" in a file someone sent would
    // read forever), a named pipe blocks until someone writes to it, and a
    // folder opens but gives no lines, which would pass for an empty script.
    InputFileStream in(fileName);
    if (!in.isOpen()) {
        WriteError("!Config::ParseFile: Failed to load script file \"" + fileName + "\".\n");
        return false;
    }
    files.push_back(fileName);
    Instance().stringTable.Set("Config.ParsingFile", fileName);
    ParseStream(in);
    files.pop_back();
    if (files.empty()) {
        Config& global = Instance();
        global.Erase("Config.ParsingName");
        global.Erase("Config.ParsingPath");
        global.Erase("Config.ParsingFile");
    } else {
        restoreParsingNames(*this, files.back());
    }
    return true;
}

bool Config::ParseFileIfPresent(const std::string& fileName)
{
    return !isAbsentFile(fileName) && ParseFile(fileName);
}

bool Config::ParseStream(std::istream& in)
{
    ParseScope scope(*this, true);
    Config& global = Instance();
    const std::string file = global.GetString("Config.ParsingFile", "");
    Insert("Config.ParsingPath", getFolderPath(file));
    Insert("Config.ParsingName", withoutExtension(getFileName(file)));
    Insert("Config.ParsingFile", file);
    const int& noReturn = global.GetInt("Config.NoReturn", 1);

    // No stream can bring more text than the parse may still handle.
    CappedBuffer capped(*in.rdbuf(), textLeft());
    std::istream lines(&capped);
    std::string line, next;
    while (std::getline(lines, line) && noReturn != 0 && !ParseScope::abandoned()) {
        while (!line.empty() && line.back() == '\\' && std::getline(lines, next)) {
            line.pop_back();
            line += next;
        }
        if (capped.cut()) {
            stopForText();
            break;
        }
        ParseLine(line);
    }
    global.intTable.Set("Config.NoReturn", 1);
    if (scope.outermostStream() && Commands::Instance().language->DropOpenBlock())
        WriteError("Warning: block still open at the end of \"" + file + "\"; dropped.\n");
    return true;
}

bool Config::ParseLine(const std::string& line)
{
    if (line.empty() || ParseScope::abandoned())
        return false;
    ParseScope scope(*this, false);
    Commands& commands = Commands::Instance();
    auto firstWord = [](const std::string& text, size_t& end) {
        size_t begin = 0;
        while (begin < text.size() && isConfigSpace(text[begin]))
            ++begin;
        end = begin;
        while (end < text.size() && !isConfigSpace(text[end]))
            ++end;
        return text.substr(begin, end - begin);
    };
    size_t end = 0;
    // The counter's entry lives as long as the process-wide store.
    static const int& openBlocks = Instance().GetInt("Config.Collecting", 0);
    if (openBlocks != 0) {
        if (!chargeText(line.size()))
            return false;
        const std::string word = firstWord(line, end);
        if (word == "endif" || word == "fi")
            commands.Call("endif", "");
        else if (word == "else" || word == "endfunction")
            commands.Call(word, "");
        else
            commands.Call(".", line);
        return false;
    }
    std::string text = StripComment(Expand(line, '{'));
    text = StripComment(Expand(text, '('));
    if (!chargeText(text.size()))
        return false;
    const std::string command = firstWord(text, end);
    if (command.empty())
        return false;
    while (end < text.size() && isConfigSpace(text[end]))
        ++end;
    // A file someone else wrote may use the language, but no command of the
    // program: those act on the window, the engine or the shell.
    const bool mayRun = !ParseScope::inPrivateParse() || commands.IsLanguageCommand(command);
    if (mayRun && commands.Call(command, text.substr(end)))
        return true;
    if (ParseScope::inPrivateParse() && commands.language->CallPrivateFunction(command))
        return true;
    if (SetVar(text))
        return true;
    if (!mayRun && commands.table->Exist(command)) {
        WriteError("Refused \"" + text + "\": a project, dataset or calibration file runs no command of the program.\n");
        return false;
    }
    WriteError("? GUI_impl::ParseLine: Unknown command \"" + command + "\" or invalid assignment.\n");
    return false;
}

}  // namespace Tarnel
