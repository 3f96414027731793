#include "project/files/ProjectXmlParse.h"

#include "framework/util/BoundedRead.h"
#include "project/files/FileLimits.h"
#include "project/files/ProjectVariables.h"
#include "project/files/XmlMarkup.h"

#include <tinyxml2.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include <pthread.h>

namespace {

// How soon a cancelled open stops waiting for the parse.
constexpr std::chrono::milliseconds kCancelPoll{20};

// One parse at a time. Never destroyed: a parse left behind may still leave
// it while the process exits.
class ParseGate {
public:
    static ParseGate& instance()
    {
        static ParseGate* gate = new ParseGate;
        return *gate;
    }
    void enter()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        free_.wait(lock, [this] { return !busy_; });
        busy_ = true;
    }
    void leave()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
        }
        free_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable free_;
    bool busy_ = false;
};

// A parse on a thread of its own, shared by that thread and its waiter.
struct ParseJob {
    explicit ParseJob(std::string path) : file(std::move(path)) {}
    const std::string file;
    std::atomic<bool> abandoned{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    ParsedProjectXml result;
};

ParsedProjectXml ended(ProjectFileForm form, ProjectRefusal refusal = ProjectRefusal::None)
{
    ParsedProjectXml parsed;
    parsed.form = form;
    parsed.refusal = refusal;
    return parsed;
}

// Scripts never begin with markup; a damaged XML file does.
bool beginsAsXml(std::string_view text)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark)
        text.remove_prefix(byteOrderMark.size());
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    return first != std::string_view::npos && text[first] == '<';
}

ProjectRefusal markupBreach(std::string_view text)
{
    const XmlMarkup markup = measureXmlMarkup(text);
    if (markup.parts > kMaxProjectMarkup)
        return ProjectRefusal::Markup;
    if (markup.mostAttributes > kMaxTagAttributes)
        return ProjectRefusal::Attributes;
    if (markup.deepest > kMaxElementDepth)
        return ProjectRefusal::Depth;
    return ProjectRefusal::None;
}

// Every step, each after asking `stop`.
ParsedProjectXml parseSteps(const std::string& file, const std::function<bool()>& stop)
{
    ParsedProjectXml parsed;
    std::string bytes;
    switch (Tarnel::readBounded(file, kProjectFileLimit, bytes, parsed.unreadable)) {
    case Tarnel::ReadResult::Read:
        break;
    case Tarnel::ReadResult::Unopened:
        return ended(ProjectFileForm::Script);
    case Tarnel::ReadResult::Refused:
        parsed.form = ProjectFileForm::Refused;
        parsed.refusal = ProjectRefusal::Unreadable;
        return parsed;
    }
    if (stop())
        return ended(ProjectFileForm::Cancelled);
    // Before the parser sees the text: what it would cost is told by the text.
    const ProjectRefusal breach = markupBreach(bytes);
    if (breach != ProjectRefusal::None)
        return ended(ProjectFileForm::Refused, breach);
    if (stop())
        return ended(ProjectFileForm::Cancelled);
    parsed.document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (parsed.document->Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS)
        parsed.project = parsed.document->FirstChildElement("project");
    if (!parsed.project) {
        if (beginsAsXml(bytes))
            return ended(ProjectFileForm::NotProject);
        // Its parse cannot be stopped half way.
        if (bytes.size() > kMaxProjectScriptBytes)
            return ended(ProjectFileForm::Refused, ProjectRefusal::Script);
        return ended(ProjectFileForm::Script);
    }
    // The parser keeps a copy of its own.
    std::string().swap(bytes);
    if (stop())
        return ended(ProjectFileForm::Cancelled);
    const ProjectRefusal variables = variablesBreach(*parsed.project);
    if (variables != ProjectRefusal::None)
        return ended(ProjectFileForm::Refused, variables);
    parsed.form = ProjectFileForm::Xml;
    return parsed;
}

ParsedProjectXml parseInPlace(const std::string& file)
{
    ParseGate::instance().enter();
    ParsedProjectXml parsed = parseSteps(file, [] { return false; });
    ParseGate::instance().leave();
    return parsed;
}

void runJob(const std::shared_ptr<ParseJob>& job)
{
    // Named for whoever looks at the program's threads.
    pthread_setname_np(pthread_self(), "project parse");
    ParseGate::instance().enter();
    ParsedProjectXml parsed =
        job->abandoned ? ended(ProjectFileForm::Cancelled)
                       : parseSteps(job->file, [&job] { return job->abandoned.load(); });
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        if (!job->abandoned)
            job->result = std::move(parsed);
        job->done = true;
    }
    job->finished.notify_all();
    // What a job left behind built goes before the next parse may start.
    parsed = ParsedProjectXml();
    ParseGate::instance().leave();
}

}  // namespace

ParsedProjectXml::ParsedProjectXml() = default;
ParsedProjectXml::ParsedProjectXml(ParsedProjectXml&&) noexcept = default;
ParsedProjectXml& ParsedProjectXml::operator=(ParsedProjectXml&&) noexcept = default;
ParsedProjectXml::~ParsedProjectXml() = default;

ParsedProjectXml parseProjectXml(const std::string& file, const std::atomic<bool>* cancelled)
{
    if (!cancelled)
        return parseInPlace(file);
    auto job = std::make_shared<ParseJob>(file);
    std::thread(runJob, job).detach();
    std::unique_lock<std::mutex> lock(job->mutex);
    while (!job->done) {
        if (cancelled->load()) {
            job->abandoned = true;
            return ended(ProjectFileForm::Cancelled);
        }
        job->finished.wait_for(lock, kCancelPoll);
    }
    return std::move(job->result);
}
