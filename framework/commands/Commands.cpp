/*
 * Keeps callbacks by command name in one shared table and runs them. The first use of the registry
 * fills the table with the block and built-in commands; after that each thread's Commands points
 * at the same table and shares the same ConfigLanguage. Registering and looking up both take the
 * table's mutex.
 */
#include "framework/commands/Commands.h"

#include "framework/commands/ConfigLanguage.h"
#include "framework/config/Config.h"

namespace Tarnel {

namespace {

struct SharedRegistry {
    CommandTable* table;
    std::shared_ptr<ConfigLanguage> language;
};

const SharedRegistry& sharedRegistry()
{
    // A function-local static is initialised once even when threads race here. The initialiser
    // must work on the table directly: Commands::Instance() would come back to this function while
    // it is still initialising.
    static const SharedRegistry registry = [] {
        CommandTable& table = CommandTable::Instance();
        auto language = std::make_shared<ConfigLanguage>(table);
        void* store = &Config::Instance();
        for (const char* name : {"include", "parse", "echo", "GetVar", "GetInt", "GetDouble", "GetString"})
            AppendCallback(table, name, &Commands::BuiltinCommand, store);
        AppendCallback(table, "system", &Commands::SystemCommand, nullptr);
        return SharedRegistry{&table, std::move(language)};
    }();
    return registry;
}

bool isLanguageFunction(CommandFunction function)
{
    // SystemCommand is not in this list, so "system" does not count as a language command. A new
    // callback of the language has to be added here.
    for (CommandFunction own : {&Commands::BuiltinCommand, &ConfigLanguage::CollectLine, &ConfigLanguage::BeginFunction,
                                &ConfigLanguage::EndFunction, &ConfigLanguage::BeginIf, &ConfigLanguage::Else,
                                &ConfigLanguage::EndIf, &ConfigLanguage::CallFunction})
        if (function == own)
            return true;
    return false;
}

}  // namespace

void AppendCallback(CommandTable& table, const std::string& command, CommandFunction function,
                    void* object)
{
    std::lock_guard<std::mutex> lock(table.mutex);
    table.values[command].push_back({function, object});
}

Commands::Commands() : table(sharedRegistry().table), language(sharedRegistry().language) {}

Commands& Commands::Instance()
{
    thread_local const std::shared_ptr<Commands> instance = std::make_shared<Commands>();
    return *instance;
}

void Commands::RegisterCommand(const std::string& command, CommandFunction function, void* object)
{
    AppendCallback(*table, command, function, object);
}

bool Commands::Call(const std::string& command, const std::string& parameters)
{
    std::vector<CallbackInfoStruct> callbacks;
    {
        std::lock_guard<std::mutex> lock(table->mutex);
        const auto found = table->values.find(command);
        if (found == table->values.end())
            return false;
        // Run from a copy, because a callback may register or call commands itself: the mutex is
        // not recursive, and an append could move the vector being walked.
        callbacks = found->second;
    }
    for (const CallbackInfoStruct& callback : callbacks)
        callback.function(callback.object, command, parameters);
    return true;
}

bool Commands::IsLanguageCommand(const std::string& command)
{
    std::lock_guard<std::mutex> lock(table->mutex);
    const auto found = table->values.find(command);
    if (found == table->values.end())
        return false;
    // One outside callback is enough for false: once a program registers its own function under
    // "echo", the name no longer counts.
    for (const CallbackInfoStruct& callback : found->second)
        if (!isLanguageFunction(callback.function))
            return false;
    return true;
}

bool Commands::Call(const std::string& line)
{
    // Only one blank is consumed, so "echo  hi" with two blanks calls "echo" with " hi".
    const size_t blank = line.find(' ');
    if (blank == std::string::npos)
        return Call(line, std::string());
    return Call(line.substr(0, blank), line.substr(blank + 1));
}

}  // namespace Tarnel
