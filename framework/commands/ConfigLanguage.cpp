/*
 * Runs conditional blocks and script-defined functions. An opening word raises the open-block
 * count and clears the block fields, CollectLine gathers lines, and the end word lowers the count,
 * then runs a branch or stores a body. Process-wide functions are kept in functions_ and called
 * through the command table, private ones in the scope of their parse; both go through
 * runFunction, whose per-thread counters bound the work. The block handlers share the ParseScope
 * mutex, while functions_ has a lock of its own.
 */
#include "framework/commands/ConfigLanguage.h"

#include "framework/config/Config.h"
#include "framework/config/Diagnostics.h"
#include "framework/config/ParseScope.h"
#include "framework/config/ScriptText.h"

#include <cstdio>

namespace Tarnel {

namespace {

constexpr int kMaxCallDepth = 64;
// Calls that each call others many times multiply the work without nesting
// deeply; a script's functions never need this many lines for one call.
constexpr size_t kMaxCallLines = 100000;

// Shared by all nested calls on one thread. A depth of 0 means that no function is running, and
// the next call then starts a new line count.
struct ThreadCalls {
    int depth = 0;
    size_t lines = 0;        // body lines started by the outermost call
    bool unwinding = false;  // set when a bound is hit
};

thread_local ThreadCalls calls;

// The count is kept in the process-wide store even during a private parse, matching the single set
// of block fields.
int openBlocks() { return Config::Instance().GetInt("Config.Collecting", 0); }

void setOpenBlocks(int count) { Config::Instance().intTable.Set("Config.Collecting", count); }

ConfigLanguage& self(void* object) { return *static_cast<ConfigLanguage*>(object); }

std::string trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isConfigSpace(text[begin]))
        ++begin;
    while (end > begin && isConfigSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Compares text, not numbers: "1 = 1.0" does not hold. "a != b" splits at the '=' into "a !" and "
// b"; the '!' is removed and negates the comparison, so the condition holds. Without a '=', any
// non-empty text holds, even "0".
bool conditionHolds(const std::string& condition)
{
    const size_t equals = condition.find('=');
    if (equals == std::string::npos)
        return !condition.empty();
    std::string left = condition.substr(0, equals);
    const bool negated = !left.empty() && left.back() == '!';
    if (negated)
        left.pop_back();
    return (trimmed(left) == trimmed(condition.substr(equals + 1))) != negated;
}

// Branches and bodies run against the store of the parse that reached them:
// the process-wide one for the program's own files, a private one for a
// project's, whose lines must not reach the process-wide store.
void runLines(const std::vector<std::string>& lines)
{
    Config& store = ParseScope::currentStore();
    for (const std::string& line : lines) {
        // Tested before each line, since the line just run may have hit a bound.
        if (calls.unwinding || ParseScope::abandoned())
            return;
        store.ParseLine(line);
    }
}

}  // namespace

ConfigLanguage::ConfigLanguage(CommandTable& table) : table_(&table)
{
    // The table keeps the plain pointer to this object, so the object must live as long as these
    // commands can be called.
    AppendCallback(table, ".", &ConfigLanguage::CollectLine, this);
    AppendCallback(table, "function", &ConfigLanguage::BeginFunction, this);
    AppendCallback(table, "endfunction", &ConfigLanguage::EndFunction, this);
    AppendCallback(table, "if", &ConfigLanguage::BeginIf, this);
    AppendCallback(table, "else", &ConfigLanguage::Else, this);
    AppendCallback(table, "endif", &ConfigLanguage::EndIf, this);
}

ConfigLanguage::~ConfigLanguage() = default;

void ConfigLanguage::beginBlock()
{
    setOpenBlocks(openBlocks() + 1);
    clearBlock();
}

// Every block starts from nothing: leftovers of a block closed by the other
// kind's end word must not leak into the next one.
void ConfigLanguage::clearBlock()
{
    currentFunction_.clear();
    condition_.clear();
    lines_.clear();
    thenBranch_.clear();
    elseBranch_.clear();
}

bool ConfigLanguage::DropOpenBlock()
{
    std::lock_guard<std::recursive_mutex> lock(ParseScope::mutex());
    if (openBlocks() == 0)
        return false;
    setOpenBlocks(0);
    clearBlock();
    return true;
}

void ConfigLanguage::CollectLine(void* object, std::string, std::string parameters)
{
    std::lock_guard<std::recursive_mutex> lock(ParseScope::mutex());
    self(object).lines_.push_back(std::move(parameters));
}

void ConfigLanguage::BeginIf(void* object, std::string, std::string parameters)
{
    std::lock_guard<std::recursive_mutex> lock(ParseScope::mutex());
    ConfigLanguage& language = self(object);
    language.beginBlock();
    // Has to follow beginBlock, which clears condition_. The condition is decided when the block
    // opens, so nothing run later changes which branch is taken.
    language.condition_ = conditionHolds(parameters) ? "" : "n";
}

void ConfigLanguage::Else(void* object, std::string command, std::string)
{
    std::lock_guard<std::recursive_mutex> lock(ParseScope::mutex());
    if (openBlocks() <= 0) {
        WriteError("Error: " + command + ": no open block.\n");
        return;
    }
    ConfigLanguage& language = self(object);
    language.thenBranch_ = language.lines_;
    // One empty line marks that an "else" was given; it does nothing when run.
    if (language.thenBranch_.empty())
        language.thenBranch_.emplace_back();
    language.lines_.clear();
}

void ConfigLanguage::EndIf(void* object, std::string command, std::string)
{
    // The lock stays held while the chosen branch runs. Lines in it may be block commands that
    // lock again on this thread, which is why the mutex is recursive.
    std::lock_guard<std::recursive_mutex> lock(ParseScope::mutex());
    const int open = openBlocks();
    if (open <= 0) {
        WriteError("Error: " + command + ": no open block.\n");
        return;
    }
    // Lowered before the branch runs; with the block still counted as open, its lines would be
    // collected again instead of run.
    setOpenBlocks(open - 1);
    ConfigLanguage& language = self(object);
    // An empty thenBranch_ means there was no "else", so the collected lines are the then branch.
    // With "else" directly after "if", thenBranch_ holds the one marker line, and the collected
    // lines correctly go to the else branch.
    if (language.thenBranch_.empty())
        language.thenBranch_ = std::move(language.lines_);
    else
        language.elseBranch_ = std::move(language.lines_);
    // Taken into locals and the fields cleared first, because a line of the branch may open a
    // block that uses the same fields.
    const std::vector<std::string> thenBranch = std::move(language.thenBranch_);
    const std::vector<std::string> elseBranch = std::move(language.elseBranch_);
    const bool held = language.condition_.empty();
    language.clearBlock();
    runLines(held ? thenBranch : elseBranch);
}

void ConfigLanguage::BeginFunction(void* object, std::string command, std::string parameters)
{
    std::lock_guard<std::recursive_mutex> lock(ParseScope::mutex());
    ConfigLanguage& language = self(object);
    language.beginBlock();
    const std::vector<std::string> words = SplitArguments(parameters);
    // With a wrong number of words the name stays empty but the block stays open, so the body is
    // still collected rather than run, and EndFunction then discards it.
    if (words.size() == 1)
        language.currentFunction_ = words.front();
    else
        WriteError("Error: " + command + " takes 1 argument: " + command + " name\n");
}

void ConfigLanguage::EndFunction(void* object, std::string command, std::string parameters)
{
    std::lock_guard<std::recursive_mutex> lock(ParseScope::mutex());
    ConfigLanguage& language = self(object);
    const int open = openBlocks();
    const bool inBlock = open > 0;
    if (inBlock)
        setOpenBlocks(open - 1);
    if (!inBlock || language.currentFunction_.empty()) {
        WriteError("Error: " + command + ": no current function.\n");
        if (inBlock)
            language.clearBlock();
        return;
    }
    // Extra words only cause a warning; the function is defined all the same.
    if (!SplitArguments(parameters).empty())
        WriteError("Warning: " + command + " takes 0 arguments.\n");
    const std::string name = language.currentFunction_;
    if (ParseScope::inPrivateParse()) {
        // A file someone sent must not change what a command does, here or
        // in any later parse.
        if (language.table_->Exist(name))
            WriteError("Error: " + command + ": \"" + name + "\" is a command; this file cannot redefine it.\n");
        else
            ParseScope::privateFunctions()[name] = language.lines_;
        language.clearBlock();
        return;
    }
    bool isNew = false;
    {
        // The body is stored before the name is registered, so a call arriving through the table
        // finds it. If the name already belongs to another command, the new callback joins the
        // existing ones and a call runs them all.
        std::lock_guard<std::mutex> functionsLock(language.functionsMutex_);
        auto [entry, added] = language.functions_.try_emplace(name);
        entry->second = language.lines_;
        isNew = added;
    }
    // A redefinition only replaces the body: registering again would run it
    // once more per call.
    if (isNew)
        AppendCallback(*language.table_, name, &ConfigLanguage::CallFunction, &language);
    language.clearBlock();
}

void ConfigLanguage::CallFunction(void* object, std::string command, std::string)
{
    // Copied so that the lock is released before the body runs: a line in it may call or redefine
    // a function, and functionsMutex_ is not recursive.
    std::vector<std::string> body;
    {
        ConfigLanguage& language = self(object);
        std::lock_guard<std::mutex> lock(language.functionsMutex_);
        const auto found = language.functions_.find(command);
        if (found == language.functions_.end())
            return;
        body = found->second;
    }
    runFunction(command, body);
}

bool ConfigLanguage::CallPrivateFunction(const std::string& name)
{
    const auto& functions = ParseScope::privateFunctions();
    const auto found = functions.find(name);
    if (found == functions.end())
        return false;
    // A copy: the body may define functions, which changes the table.
    runFunction(name, std::vector<std::string>(found->second));
    return true;
}

void ConfigLanguage::runFunction(const std::string& name, const std::vector<std::string>& body)
{
    if (calls.unwinding)
        return;
    // The depth counts calls already running, so 64 can be nested and the 65th is refused.
    if (calls.depth >= kMaxCallDepth) {
        WriteError("Error: " + name + ": function calls nested deeper than " + std::to_string(kMaxCallDepth) +
                   "; the calls are abandoned.\n");
        calls.unwinding = true;
        return;
    }
    // A body is charged in full before it runs. A 300-line outermost body that calls a 400-line
    // function on each line reaches 300 + 249 * 400 = 99900 lines, and the 250th call is refused.
    calls.lines = (calls.depth == 0 ? 0 : calls.lines) + body.size();
    if (calls.lines > kMaxCallLines) {
        WriteError("Error: " + name + ": function calls ran more than " + std::to_string(kMaxCallLines) +
                   " lines; the calls are abandoned.\n");
        // The flag is set only inside another call, which will clear it on the way out. Set at
        // depth 0 it would never be cleared, and every later call on this thread would return at
        // once.
        calls.unwinding = calls.depth > 0;
        return;
    }
    ++calls.depth;
    runLines(body);
    // The outermost call clears the flag, so one abandoned chain does not block the next.
    if (--calls.depth == 0)
        calls.unwinding = false;
}

}  // namespace Tarnel
