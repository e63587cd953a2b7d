/*
 * Asks the print server about one queue's jobs and state, each public call opening a
 * CupsConnection of its own so that no request waits past its answer time. A request is built by
 * newRequest (queue address and user) and sent by ask, which returns an owned response, or null
 * after marking the connection when nothing came back. listJobs turns a Get-Jobs response into
 * ListedJob records, and nameOfJob fetches a name that the listing withheld with a separate
 * request for that job. cupsFindJob and cupsQueueState combine these calls, and unasked turns a
 * failed call into the user's words.
 */
#include "platform/printer/qt/cups_jobs.h"

#include "platform/printer/qt/cups_connection.h"
#include "platform/printer/qt/cups_library.h"
#include "platform/printer/qt/qt_printer_texts.h"

#include <QUrl>
#include <iterator>
#include <memory>

namespace platform::printer::qt {

namespace {

// Dereferences without a check, so the library must already be loaded; a usable CupsConnection
// implies that.
const CupsLibrary& cups() {
    return *cupsLibrary();
}

using Response = std::unique_ptr<ipp_t, void (*)(ipp_t*)>;

// One request about the queue on the connection; null when the server did not answer it (the connection says whether
// it failed) or refused it.
Response ask(CupsConnection& connection, ipp_t* request) {
    // cupsDoRequest deletes the request it is given, so callers never free a request they hand to
    // ask.
    ipp_t* response = cups().cupsDoRequest(connection.http(), request, "/");
    if (!response)
        connection.noteFailedRequest();
    else if (cups().cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        cups().ippDelete(response);
        response = nullptr;
    }
    // unique_ptr calls ippDelete only on a non-null pointer, so an empty Response needs no special
    // case.
    return Response(response, cups().ippDelete);
}

// Builds the two operation attributes that every queue request here carries; the caller adds the
// rest and hands the request to ask.
ipp_t* newRequest(ipp_op_t operation, const QByteArray& uri) {
    ipp_t* request = cups().ippNewRequest(operation);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups().cupsUser());
    return request;
}

// One job, gathered from a run of job-group attributes; id 0 means no job-id was seen.
struct ListedJob {
    int id = 0;
    int state = 0;
    QString name;
};

// The jobs of the queue that the server lists for `which` ("all", "not-completed"), in its order (oldest first).
bool listJobs(CupsConnection& connection, const QByteArray& uri, const char* which, bool mine, QList<ListedJob>& jobs) {
    // Only these three attributes are requested, which keeps a long queue's response small.
    static constexpr const char* Attributes[] = {"job-id", "job-name", "job-state"};
    ipp_t* request = newRequest(IPP_OP_GET_JOBS, uri);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, which);
    // Limits the listing to the requesting user's jobs.
    if (mine)
        cups().ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         int(std::size(Attributes)), nullptr, Attributes);
    const Response response = ask(connection, request);
    if (!response)
        return false;
    ListedJob job;
    // Closes the job gathered so far, keeping it only if it had a positive id, then starts afresh.
    const auto finish = [&] {
        if (job.id > 0)
            jobs.append(job);
        job = ListedJob();
    };
    for (ipp_attribute_t* attribute = cups().ippFirstAttribute(response.get()); attribute;
         attribute = cups().ippNextAttribute(response.get())) {
        const char* name = cups().ippGetName(attribute);
        // A response separates jobs with nameless or non-job attributes. For operation attributes,
        // then job A, a separator, then job B: the operation attributes close an empty job, the
        // separator closes A, and the call after the loop closes B.
        if (cups().ippGetGroupTag(attribute) != IPP_TAG_JOB || !name) {
            finish();
            continue;
        }
        if (qstrcmp(name, "job-id") == 0)
            job.id = cups().ippGetInteger(attribute, 0);
        else if (qstrcmp(name, "job-state") == 0)
            job.state = cups().ippGetInteger(attribute, 0);
        else if (qstrcmp(name, "job-name") == 0)
            job.name = QString::fromUtf8(cups().ippGetString(attribute, 0, nullptr));
    }
    finish();
    return true;
}

// The name of a job of the user's: the server lists the jobs without the names it keeps private, but gives its owner
// a job's own attributes. False when it did not answer.
bool nameOfJob(CupsConnection& connection, int id, QString& name) {
    static constexpr const char* Attributes[] = {"job-name"};
    // Addresses a single job by job-uri instead of the queue's printer-uri.
    ipp_t* request = cups().ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI] = {};
    // For id 42 the path is "/jobs/42" on localhost at the library's IPP port.
    cups().httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups().ippPort(),
                           ("/jobs/" + QByteArray::number(id)).constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups().cupsUser());
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         int(std::size(Attributes)), nullptr, Attributes);
    const Response response = ask(connection, request);
    if (!response)
        return false;
    // IPP_TAG_ZERO matches any value tag. A job without a name still returns true with an empty
    // name, because the server did answer.
    ipp_attribute_t* attribute = cups().ippFindAttribute(response.get(), "job-name", IPP_TAG_ZERO);
    const char* text = attribute ? cups().ippGetString(attribute, 0, nullptr) : nullptr;
    name = text ? QString::fromUtf8(text) : QString();
    return true;
}

// Why the server could not be asked, in the user's words.
QString unasked(const CupsConnection& connection, const QString& queue) {
    // The missing library comes first because then there is no connection to blame; a failed
    // server comes next; otherwise the server refused, and its words are the library's last error.
    if (connection.fault() == CupsConnection::Fault::NoLibrary)
        return cupsLibraryError();
    if (connection.serverFailed())
        return connection.serverFaultText(queue);
    return QString::fromUtf8(cups().cupsLastErrorString());
}

} // namespace

// A non-empty printer-uri is returned as given; only an empty one is built from the queue name on
// localhost.
QByteArray cupsQueueUri(const QString& queue, const QString& printerUri) {
    QByteArray uri = printerUri.toUtf8();
    if (!uri.isEmpty())
        return uri;
    char assembled[HTTP_MAX_URI] = {};
    cups().httpAssembleURI(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr, "localhost",
                           cups().ippPort(), ("/printers/" + queue.toUtf8()).constData());
    return assembled;
}

JobSeen cupsFindJob(const QString& queue, const QString& printerUri, const QString& jobName, int answerSeconds) {
    CupsConnection connection(answerSeconds);
    JobSeen seen;
    QList<ListedJob> jobs;
    // "all" includes completed and canceled jobs, so a job that has already printed still counts
    // as found.
    if (!connection.usable() || !listJobs(connection, cupsQueueUri(queue, printerUri), "all", true, jobs)) {
        seen.why = unasked(connection, queue);
        return seen;
    }
    // The job sought was sent a moment ago: it is among the user's newest on the queue, if it is there at all.
    constexpr int NewestLooked = 10;
    // Set before the loop, so an answered listing without a match ends as NotFound.
    seen.look = JobSeen::Look::NotFound;
    int looked = 0;
    // Walks from the newest job backward through at most 10 jobs: with 25 listed, it checks
    // entries 24 down to 15.
    for (auto job = jobs.crbegin(); job != jobs.crend() && looked < NewestLooked; ++job, ++looked) {
        QString name = job->name;
        // A withheld name costs one more request. If that request fails, the result becomes
        // NotAsked rather than a NotFound that may be wrong.
        if (name.isEmpty() && !nameOfJob(connection, job->id, name)) {
            seen = {JobSeen::Look::NotAsked, 0, 0, unasked(connection, queue)};
            break;
        }
        if (name == jobName) {
            seen = {JobSeen::Look::Found, job->id, job->state, {}};
            break;
        }
    }
    return seen;
}

QueueSeen cupsQueueState(const QString& queue, const QString& printerUri, const QString& ownMark) {
    CupsConnection connection;
    QueueSeen seen;
    // An unusable connection returns the default QueueSeen, whose known is false.
    if (!connection.usable())
        return seen;
    const QByteArray uri = cupsQueueUri(queue, printerUri);
    static constexpr const char* Attributes[] = {"printer-state", "printer-state-message", "printer-state-reasons"};
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, uri);
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         int(std::size(Attributes)), nullptr, Attributes);
    const Response response = ask(connection, request);
    if (!response)
        return seen;
    QString message;
    QStringList reasons;
    for (ipp_attribute_t* attribute = cups().ippFirstAttribute(response.get()); attribute;
         attribute = cups().ippNextAttribute(response.get())) {
        const char* name = cups().ippGetName(attribute);
        // Only printer-group attributes describe the queue; operation attributes are skipped.
        if (cups().ippGetGroupTag(attribute) != IPP_TAG_PRINTER || !name)
            continue;
        if (qstrcmp(name, "printer-state") == 0) {
            seen.stopped = cups().ippGetInteger(attribute, 0) == IPP_PSTATE_STOPPED;
        } else if (qstrcmp(name, "printer-state-message") == 0) {
            message = QString::fromUtf8(cups().ippGetString(attribute, 0, nullptr));
        } else if (qstrcmp(name, "printer-state-reasons") == 0) {
            for (int i = 0; i < cups().ippGetCount(attribute); ++i) {
                const QString reason = QString::fromUtf8(cups().ippGetString(attribute, i, nullptr));
                // "none" is the keyword for "no reason" and is dropped.
                if (!reason.isEmpty() && reason != QLatin1String("none"))
                    reasons << reason;
            }
        }
    }
    // With a blank message and the reasons "media-empty" and "paused", the result is "media-empty,
    // paused".
    seen.reasons = message.trimmed().isEmpty() ? reasons.join(QLatin1String(", ")) : message.trimmed();
    QList<ListedJob> jobs;
    // If this listing fails, known stays false even though stopped and reasons may already be
    // filled.
    if (!listJobs(connection, uri, "not-completed", false, jobs))
        return seen;
    seen.known = true;
    seen.waiting = int(jobs.size());
    QList<ListedJob> own;
    // A second listing, of the user's jobs only, finds this run's jobs by ownMark; an empty mark
    // skips it.
    if (ownMark.isEmpty() || !listJobs(connection, uri, "not-completed", true, own))
        return seen;
    // A queue holds MaxJobs at most (500 by default): the names of this run's are asked one by one, up to a bound.
    constexpr qsizetype MostNamed = 100;
    // Takes at most the 100 oldest, because each withheld name costs one request.
    for (const ListedJob& job : own.mid(0, MostNamed)) {
        QString name = job.name;
        // A failed name request stops the scan and keeps the names found so far.
        if (name.isEmpty() && !nameOfJob(connection, job.id, name))
            break;
        if (name.contains(ownMark))
            seen.ownWaiting << name;
    }
    return seen;
}

} // namespace platform::printer::qt
