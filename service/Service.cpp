/*
 * Runs an HTTP server on its own thread and answers signed API calls, pictures, trailers and
 * optional test controls. start() builds the stores in dependency order, binds the port and only
 * then lets requests in; stop() undoes this from the server inwards. A request first picks up any
 * fault set for its target, waits out the delay without the state lock, produces its normal answer
 * and then has that answer distorted as the fault asks. Worker threads share the endpoints, the
 * database and the fault table through m_lock, while a separate m_stopLock serves the delays so
 * that stopping can interrupt them.
 */
#include "Service.h"

#include "Catalogue.h"
#include "Digest.h"
#include "Endpoints.h"
#include "FaultTable.h"
#include "PictureStore.h"
#include "QueryString.h"
#include "ServiceState.h"
#include "TrailerStore.h"

#include "app/BuildSettings.h"

#include <httplib.h>
#include <json/json.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#ifndef NIMBARRA_SERVICE_CATALOGUE
// A build may define its own path here; a path in the options overrides either one.
#define NIMBARRA_SERVICE_CATALOGUE "catalogue.json"
#endif
#ifndef NIMBARRA_TRAILER_DIR
#define NIMBARRA_TRAILER_DIR "trailers"
#endif

namespace nimbarra::service {

namespace {

const char* const kApiPath = "/VO300_Api/Nimbarra/";
// Workers answering connections, and how long a connection may be idle
// between requests or stall while sending one.
constexpr size_t kWorkerThreads = 64;
constexpr time_t kIdleTimeoutSeconds = 2;
constexpr time_t kReadTimeoutSeconds = 3;
const char* const kJsonType = "application/json; charset=utf-8";

std::string lowerAscii(std::string text)
{
    // Only A to Z change, whatever the locale, and other bytes pass through. handleApi uses this
    // so that the letter case of a received sign does not matter.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Bytes that are neither JSON nor a picture, with the length of what they replace.
std::string garble(const std::string& body)
{
    // An empty body becomes the six bytes of the tag, so that out[0] below exists.
    std::string out = body.empty() ? std::string("<html>") : body;
    // Mixing in the position keeps a run of equal bytes from staying a run. The result for a byte
    // depends only on its value and its index.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char(out[i] ^ 0x5a ^ char(i * 31));
    out[0] = '<';
    return out;
}

// Sends the first half of the body, then drops the connection: the client sees
// a transfer that ends early, as on a broken network.
void cutAfterHalf(httplib::Response& response, std::string body, const char* contentType)
{
    // The provider runs after the handler has returned, so the lambda shares ownership of the
    // bytes; a reference to the local body would dangle by then.
    auto bytes = std::make_shared<std::string>(std::move(body));
    response.set_content_provider(bytes->size(), contentType,
                                  [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                      // length counts what is still to be sent from offset. A
                                      // 1000-byte body is announced as 1000, 500 bytes go out, and
                                      // returning false ends the transfer. For a range, half of
                                      // that range is sent.
                                      const size_t half = length / 2;
                                      if (half > 0)
                                          sink.write(bytes->data() + offset, half);
                                      return false;
                                  });
}

// A JSON-looking body that never ends, as from a server streaming without
// end: it stops only when the client hangs up or the server stops.
void streamWithoutEnd(httplib::Response& response)
{
    response.set_chunked_content_provider(kJsonType, [](size_t, httplib::DataSink& sink) {
        // Built once and shared by all such answers: one bracket and 65535 spaces make 64 KiB.
        // Returning the result of write() is what ends the stream once the client has gone.
        static const std::string chunk = "[" + std::string(64 * 1024 - 1, ' ');
        return sink.write(chunk.data(), chunk.size());
    });
}

std::string contentTypeOf(const std::string& fileName)
{
    // The match is case-sensitive and needs at least one character before the extension; other
    // names count as JPEG.
    if (fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".png") == 0)
        return "image/png";
    return "image/jpeg";
}

}  // namespace

Service::Service(ServiceOptions options) : m_options(std::move(options))
{
    if (m_options.cataloguePath.empty())
        m_options.cataloguePath = NIMBARRA_SERVICE_CATALOGUE;
    if (m_options.signKey.empty())
        m_options.signKey = BuildSettings::kSignKey;
    // dataDir must be settled before pictureDir, whose default is a folder inside it.
    if (m_options.dataDir.empty())
        m_options.dataDir = "nimbarra-service-data";
    if (m_options.pictureDir.empty())
        m_options.pictureDir = m_options.dataDir + "/pictures";
    if (m_options.trailerDir.empty())
        m_options.trailerDir = NIMBARRA_TRAILER_DIR;
}

// Destroying a std::thread that is still joinable terminates the program, so the server thread has
// to be joined first.
Service::~Service() { stop(); }

// Workers call this without m_lock in handleApi, so a sink must cope with calls from several
// threads at once. Endpoints logs through it while a request holds m_lock; a sink that then called
// setFault(), clearFaults() or lastSmsCode() would deadlock.
void Service::log(const std::string& line) const
{
    if (m_options.logSink)
        m_options.logSink(line);
    else
        std::fprintf(stderr, "nimbarra-service: %s\n", line.c_str());
}

int64_t Service::now() const
{
    // Times are whole seconds since the Unix epoch, and a replacement clock must use the same
    // unit.
    if (m_options.clock)
        return m_options.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The port is known only after binding; until then m_port is -1 and the result is no usable
// address.
std::string Service::origin() const { return "http://" + m_options.host + ":" + std::to_string(m_port); }

std::string Service::baseUrl() const { return origin() + kApiPath; }

int Service::start()
{
    // A second call while running changes nothing. After stop(), a new call builds every store
    // again from the options.
    if (m_running)
        return m_port;
    m_lastError.clear();
    m_catalogue = std::make_unique<Catalogue>();
    // Each failure on the way returns before m_running is set, so stop() does nothing after a
    // failed start.
    if (!m_catalogue->load(m_options.cataloguePath, m_lastError))
        return -1;

    std::error_code fileError;
    std::filesystem::create_directories(m_options.dataDir, fileError);
    if (fileError) {
        m_lastError = "cannot create the data directory " + m_options.dataDir;
        return -1;
    }
    m_pictures = std::make_unique<PictureStore>();
    if (!m_pictures->prepare(*m_catalogue, m_options.pictureDir, m_lastError))
        return -1;
    if (m_pictures->drawnCount() > 0)
        log("drew " + std::to_string(m_pictures->drawnCount()) + " of " + std::to_string(m_pictures->count()) +
            " pictures into " + m_options.pictureDir);

    m_trailers = std::make_unique<TrailerStore>();
    m_trailers->prepare(*m_catalogue, m_options.trailerDir);
    // Missing clips are only logged and do not stop the start, unlike a failure in the catalogue,
    // the pictures or the database.
    if (!m_trailers->missing().empty() && !m_options.simulatedVideos)
        log(std::to_string(m_trailers->missing().size()) + " of " + std::to_string(m_catalogue->videos().size()) +
            " trailers are missing in " + m_options.trailerDir + "; their answers name simulated videos");

    m_state = std::make_unique<ServiceState>();
    if (!m_state->open(m_options.dataDir + "/service.db", m_lastError))
        return -1;
    m_faults = std::make_unique<FaultTable>();
    // Endpoints is handed the catalogue, the pictures and the state by dereferencing their owners,
    // so those objects have to exist first and stay in place while requests are answered.
    m_endpoints = std::make_unique<Endpoints>(
        *m_catalogue, *m_pictures, *m_state, [this] { return now(); }, [this](const std::string& line) { log(line); });
    m_endpoints->setDemoSmsCode(m_options.demoSmsCode);
    m_endpoints->setTrailers(m_trailers.get(), m_options.simulatedVideos);

    m_server = std::make_unique<httplib::Server>();
    // Requests are small GETs; a large body is refused before it is read.
    m_server->set_payload_max_length(64 * 1024);
    // A connection that sends nothing, or stops halfway through its request,
    // holds one of the server's workers until a time-out ends it. Clients
    // send a request at once, so short time-outs cost them nothing, and more
    // workers than a handful of stalled connections can take keep everyone
    // else answered meanwhile.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    m_server->set_keep_alive_timeout(kIdleTimeoutSeconds);
    m_server->set_read_timeout(kReadTimeoutSeconds, 0);
    m_server->set_write_timeout(10, 0);
    installRoutes();

    // Port 0 asks the system for any free port. Binding here rather than on the server thread lets
    // start() report a port in use and return the real number.
    if (m_options.port == 0) {
        m_port = m_server->bind_to_any_port(m_options.host);
    } else {
        m_port = m_server->bind_to_port(m_options.host, m_options.port) ? m_options.port : -1;
    }
    if (m_port <= 0) {
        m_lastError = "cannot listen on " + m_options.host + ":" + std::to_string(m_options.port);
        m_port = -1;
        return -1;
    }
    // The origin contains the bound port, so it cannot be set earlier, and it must be in place
    // before the thread below accepts the first request.
    m_endpoints->setOrigin(origin());
    {
        std::lock_guard<std::mutex> guard(m_stopLock);
        // Left true from an earlier stop(), this would make every delay after a restart end at
        // once.
        m_stopping = false;
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop() that came before the server loop started would be missed by it,
    // and the loop would then run on forever: start() returns once it runs.
    for (int i = 0; i < 5000 && !m_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_running = true;
    log("listening on " + baseUrl() + (m_options.testControl ? " with test control" : ""));
    return m_port;
}

void Service::stop()
{
    // m_server does not exist before the first start, so this check also guards the calls below.
    // m_running is a plain bool: start() and stop() must not run at the same time on different
    // threads.
    if (!m_running)
        return;
    {
        // Delayed answers are released before the server is stopped; otherwise a fault of 60000 ms
        // could hold up the join for a minute. Changing the flag under the lock means a waiter
        // cannot miss it between testing it and going to sleep.
        std::lock_guard<std::mutex> guard(m_stopLock);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
    // The server's workers have all ended with its loop; nothing uses the state now.
    std::lock_guard<std::mutex> guard(m_lock);
    // Endpoints works on the state and therefore goes first. The pictures and trailers stay, so
    // their counts can still be read after a stop.
    m_endpoints.reset();
    m_state.reset();
}

void Service::waitFor(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    ++m_delayed;
    std::unique_lock<std::mutex> guard(m_stopLock);
    // The predicate ends the wait at once if the stop came first, and ignores spurious wake-ups.
    // Callers must not hold m_lock here, or one delayed answer would block all the others.
    m_stopSignal.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return m_stopping; });
    --m_delayed;
}

std::string Service::lastSmsCode(const std::string& phone) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Before the first start and after stop() there are no endpoints, and the code comes back
    // empty.
    return m_endpoints ? m_endpoints->lastSmsCode(phone) : std::string();
}

void Service::setFault(const std::string& target, const Fault& fault)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_faults)
        m_faults->set(target, fault);
}

void Service::clearFaults()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_faults)
        m_faults->clearAll();
}

size_t Service::pictureCount() const { return m_pictures ? m_pictures->count() : 0; }

size_t Service::picturesDrawn() const { return m_pictures ? m_pictures->drawnCount() : 0; }

size_t Service::trailerCount() const { return m_trailers ? m_trailers->count() : 0; }

void Service::installRoutes()
{
    // The captured group is the endpoint name with its extension, such as BuyBack.ashx. A name
    // with digits or a further slash does not match and ends in the error handler below.
    const std::string api = std::string(kApiPath) + R"(([A-Za-z]+\.ashx))";
    auto apiHandler = [this](const httplib::Request& request, httplib::Response& response) {
        handleApi(request, response, request.matches[1]);
    };
    m_server->Get(api, apiHandler);
    m_server->Post(api, apiHandler);
    m_server->Get(R"(/res/([A-Za-z0-9._-]+))", [this](const httplib::Request& request, httplib::Response& response) {
        handlePicture(request, response, request.matches[1]);
    });
    m_server->Get(R"(/video/([A-Za-z0-9._-]+))", [this](const httplib::Request& request, httplib::Response& response) {
        handleVideo(request, response, request.matches[1]);
    });
    // The phone-control address of the configuration: a phone that scans the
    // pairing code lands here.
    m_server->Get("/tvcontrol/pair", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>手机手柄</title></head>"
                             "<body><h1>手机手柄</h1><p>已连接到电视，请在电视上开始游戏。</p></body></html>",
                             "text/html; charset=utf-8");
    });
    // Without testControl these routes do not exist, and their paths get the same answer as any
    // unknown one.
    if (m_options.testControl) {
        auto control = [this](const httplib::Request& request, httplib::Response& response) {
            handleControl(request, response, request.matches[1]);
        };
        m_server->Get(R"(/control/([a-z]+))", control);
        m_server->Post(R"(/control/([a-z]+))", control);
    }
    // The library calls this for error statuses. The body check keeps messages that a handler has
    // already written, such as a signature refusal or the plain text for a missing picture.
    m_server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty())
            response.set_content(Endpoints::envelope(Endpoints::kResultUnknownEndpoint, 0, "接口不存在"), kJsonType);
    });
}

void Service::handleApi(const httplib::Request& request, httplib::Response& response, const std::string& endpoint)
{
    // Parameters come from the request target alone, for POST as well as GET; a POST body is not
    // looked at.
    const QueryString query = QueryString::parse(request.target);
    std::optional<Fault> fault;
    {
        // The lock covers only taking the fault, not the delay after it. As this comes before the
        // signature check, refused calls are affected by faults too.
        std::lock_guard<std::mutex> guard(m_lock);
        fault = m_faults->take(endpoint);
    }
    if (fault)
        waitFor(fault->delayMs);

    Endpoints::Answer answer;
    // This branch has to stand before the sign checks, since a call without a sign would otherwise
    // be refused with 403.
    if (endpoint == "BuyBack.ashx") {
        std::lock_guard<std::mutex> guard(m_lock);
        answer = m_endpoints->buyBack(query);
    } else if (!query.has("sign")) {
        answer = Endpoints::refusal(Endpoints::kResultBadSignature, "缺少签名", 403);
    } else if (!constantTimeEquals(lowerAscii(query.get("sign")), md5Hex(query.signedText() + m_options.signKey))) {
        // The expected value is the MD5 of the signed text with the key appended directly, with no
        // separator. The comparison takes the same time wherever the first difference lies.
        answer = Endpoints::refusal(Endpoints::kResultBadSignature, "签名错误", 403);
    } else {
        std::lock_guard<std::mutex> guard(m_lock);
        answer = m_endpoints->answer(endpoint, query);
    }
    // Only the endpoint and the account: passwords and SMS codes stay out of the log.
    log(endpoint + " user=" + query.get("UserId") + " -> " + std::to_string(answer.status));

    // Faults change only what the client sees. The endpoint has already run, so a purchase or
    // other change stays made even if the status is replaced by 500, and the log line above shows
    // the real status.
    response.status = answer.status;
    if (fault && fault->status > 0)
        response.status = fault->status;
    std::string body = fault && fault->garbage ? garble(answer.body) : answer.body;
    // When several flags are set, endless wins and the prepared body is dropped. Garbage and cut
    // combine: the first half of the garbled body is sent.
    if (fault && fault->endless)
        streamWithoutEnd(response);
    else if (fault && fault->cut)
        cutAfterHalf(response, std::move(body), kJsonType);
    else
        response.set_content(body, kJsonType);
}

void Service::handlePicture(const httplib::Request& request, httplib::Response& response, const std::string& fileName)
{
    // The lookup comes before the fault is taken, so an unknown name gets a plain 404 without any
    // delay.
    const PictureStore::Picture* picture = m_pictures->byFileName(fileName);
    if (!picture) {
        response.status = 404;
        response.set_content("no such picture", "text/plain");
        return;
    }
    std::optional<Fault> fault;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A fault can be aimed at a picture by its file name or by its catalogue key.
        fault = m_faults->take(picture->fileName, picture->key);
    }
    if (fault)
        waitFor(fault->delayMs);
    std::string bytes = m_pictures->read(*picture);
    // An empty result counts as a failed read and gives 500, not an empty picture with status 200.
    if (bytes.empty()) {
        response.status = 500;
        response.set_content("picture unavailable", "text/plain");
        return;
    }
    // HTTP wants the quotes as part of the tag. It is the MD5 of the stored picture even when the
    // bytes are garbled afterwards, so a client that compares them sees the mismatch.
    response.set_header("ETag", "\"" + picture->md5 + "\"");
    serveFile(request, response, std::move(bytes), contentTypeOf(picture->fileName), fault);
}

void Service::handleVideo(const httplib::Request& request, httplib::Response& response, const std::string& fileName)
{
    const TrailerStore::Clip* clip = m_trailers->byFileName(fileName);
    if (!clip) {
        response.status = 404;
        response.set_content("no such video", "text/plain");
        return;
    }
    std::optional<Fault> fault;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Either the clip's file name or its name can be the fault's target.
        fault = m_faults->take(clip->fileName, clip->name);
    }
    if (fault)
        waitFor(fault->delayMs);
    std::string bytes = m_trailers->read(*clip);
    if (bytes.empty()) {
        response.status = 500;
        response.set_content("video unavailable", "text/plain");
        return;
    }
    serveFile(request, response, std::move(bytes), TrailerStore::kContentType, fault);
}

void Service::serveFile(const httplib::Request& request, httplib::Response& response, std::string bytes,
                        const std::string& contentType, const std::optional<Fault>& fault)
{
    // Garbling the whole file before the library picks out a range keeps the bytes consistent: a
    // download resumed at byte 5000 continues the same garbled file.
    if (fault && fault->garbage)
        bytes = garble(bytes);
    if (fault && fault->ignoreRange) {
        // The server library answers Range itself from the request it owns; the
        // request object is not const there, so dropping its ranges is defined and
        // makes the answer a plain 200 with the whole file.
        const_cast<httplib::Request&>(request).ranges.clear();
    }
    // 0 or less means no override, which leaves the choice between 200 and 206 to the library. The
    // endless flag has no effect on files.
    if (fault && fault->status > 0)
        response.status = fault->status;
    if (fault && fault->cut)
        cutAfterHalf(response, std::move(bytes), contentType.c_str());
    else
        response.set_content(bytes, contentType);
}

void Service::handleControl(const httplib::Request& request, httplib::Response& response, const std::string& action)
{
    Json::Value reply(Json::objectValue);
    reply["ok"] = true;
    // Setting a fault needs POST; a GET falls through to the 404 at the end. The other actions
    // accept both methods. None may be entered with m_lock held, because the methods called here
    // take it themselves.
    if (action == "fault" && request.method == "POST") {
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value body;
        std::string error;
        bool parsed = false;
        // The JSON reader reports most errors through its result but throws on input nested too
        // deeply; both cases end in the 400 below.
        try {
            parsed = reader->parse(request.body.data(), request.body.data() + request.body.size(), &body, &error);
        } catch (const std::exception& exception) {
            error = exception.what();
        }
        // The object check must come before the lookup, because looking up a member by name in an
        // array or a number is an error in the JSON library.
        if (!parsed || !body.isObject() || !body["target"].isString()) {
            response.status = 400;
            response.set_content("{\"ok\":false,\"error\":\"expected {\\\"target\\\": ...}\"}", kJsonType);
            return;
        }
        // A missing key reads as null and takes the fallback, and so does a value of the wrong
        // type: the string "500" is not accepted as a status.
        auto number = [&body](const char* key, int fallback) {
            return body[key].isInt() ? body[key].asInt() : fallback;
        };
        auto flag = [&body](const char* key) { return body[key].isBool() && body[key].asBool(); };
        // A body with only a target and delayMs 200 gives a pure delay: status 0 and false flags
        // leave the answer itself unchanged.
        Fault fault;
        fault.delayMs = number("delayMs", 0);
        fault.status = number("status", 0);
        fault.garbage = flag("garbage");
        fault.cut = flag("cut");
        fault.endless = flag("endless");
        fault.ignoreRange = flag("ignoreRange");
        fault.remaining = number("count", -1);
        setFault(body["target"].asString(), fault);
    } else if (action == "clear") {
        clearFaults();
    } else if (action == "sms") {
        const std::string phone = QueryString::parse(request.target).get("phone");
        reply["phone"] = phone;
        reply["code"] = lastSmsCode(phone);
    } else if (action == "pictures") {
        Json::Value list(Json::arrayValue);
        // No lock is needed, since the picture list does not change while the server runs.
        for (const PictureStore::Picture& picture : m_pictures->all()) {
            Json::Value item(Json::objectValue);
            item["key"] = picture.key;
            item["imageId"] = picture.imageId;
            item["url"] = origin() + "/res/" + picture.fileName;
            item["md5"] = picture.md5;
            // The cast picks one exact JSON integer type; a bare size_t can be ambiguous on some
            // platforms.
            item["size"] = Json::UInt64(picture.size);
            list.append(item);
        }
        reply["pictures"] = list;
    } else {
        // The reply still gets a body, so the error handler does not replace it with the API's
        // envelope.
        response.status = 404;
        reply["ok"] = false;
    }
    Json::StreamWriterBuilder writer;
    // Empty indentation writes the reply on a single line.
    writer["indentation"] = "";
    response.set_content(Json::writeString(writer, reply), kJsonType);
}

}  // namespace nimbarra::service
