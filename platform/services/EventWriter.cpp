#include "platform/services/EventWriter.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/services/JournalRecord.h"
#include "platform/services/ProgressDatabase.h"

namespace rs {
namespace {

using journal::Checksum;
using journal::Put;
using journal::Take;

// One journal record: magic, sequence number, id, kind, level, time, checksum.
constexpr std::uint32_t kMagic = 0x52534531;  // "RSE1"
constexpr std::size_t kRecordBytes = 4 + 8 + 16 + 1 + 4 + 8 + 4;
constexpr const char* kJournalSuffix = "-events";

}  // namespace

EventWriter::EventWriter(std::filesystem::path store, sqlite3* connection)
    : store_(std::move(store)), db_(connection), journal_(store_, kJournalSuffix) {
    queue_.reserve(256);
    storing_.reserve(256);
}

std::unique_ptr<EventWriter> EventWriter::Start(const ProgressDatabase& db) {
    sqlite3* connection = db.OpenConnection();
    if (!connection) {
        Log::Warn("analytics: '%s' cannot be opened for saving; events are kept in memory for this run",
                  db.Path().c_str());
        return nullptr;
    }
    std::unique_ptr<EventWriter> writer(new EventWriter(db.Path(), connection));
    writer->Replay();
    if (!writer->journal_.OpenForAppending()) {
        writer->journalFailed_ = true;
        writer->problem_ = "the events journal cannot be written; an event is safe only once it is stored";
        writer->problemSaid_ = false;
    }
    writer->thread_ = std::thread(&EventWriter::Run, writer.get());
    return writer;
}

EventWriter::~EventWriter() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    ReportProblems();
    const auto lost =
        std::count_if(refused_.begin(), refused_.end(), [](const Pending& p) { return !p.journaled; });
    if (!refused_.empty())
        Log::Warn(
            "analytics: %zu events could not be stored before the game quit; %zu of them are kept in "
            "the journal for the next start, %zu are lost",
            refused_.size(), refused_.size() - static_cast<std::size_t>(lost),
            static_cast<std::size_t>(lost));
    if (db_) sqlite3_close_v2(db_);
}

void EventWriter::Replay() {
    std::vector<Pending> found;
    const std::array<std::string, 2> files = journal_.ReadBoth();
    for (std::size_t i = 0; i < files.size(); ++i) journalSize_[i] = static_cast<off_t>(files[i].size());
    for (const std::string& bytes : files) {
        const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* end = at + bytes.size();
        // A record cut short or garbled (a power cut in the middle of it) ends the file's records.
        while (static_cast<std::size_t>(end - at) >= kRecordBytes) {
            const unsigned char* start = at;
            if (Take<std::uint32_t>(at) != kMagic) break;
            Pending p;
            p.journaled = true;
            p.seq = Take<std::uint64_t>(at);
            std::memcpy(p.id.data(), at, p.id.size());
            at += p.id.size();
            const auto kind = Take<std::uint8_t>(at);
            p.event.level = Take<std::int32_t>(at);
            p.event.unixSeconds = Take<std::int64_t>(at);
            if (Take<std::uint32_t>(at) != Checksum(start, kRecordBytes - 4) || kind > 1) break;
            p.event.kind = kind == 0 ? AnalyticsKind::LevelStarted : AnalyticsKind::LevelCompleted;
            found.push_back(p);
        }
    }
    if (found.empty()) return;
    std::sort(found.begin(), found.end(), [](const Pending& a, const Pending& b) { return a.seq < b.seq; });
    nextSeq_ = found.back().seq + 1;
    // Events both in the journal and in the table (stored, then killed before the journal was
    // emptied) are kept once: the table knows their ids.
    if (!Insert(found) || !ProgressDatabase::FlushToDisk(db_, store_)) {
        Log::Warn(
            "analytics: %zu events saved by a run that ended early cannot be stored yet (%s); they are "
            "tried again",
            found.size(), sqlite3_errmsg(db_));
        refused_ = std::move(found);
        return;
    }
    journal_.EmptyBoth();
    journalSize_ = {0, 0};
    Log::Printf("analytics: %zu events saved by a run that ended early were stored", found.size());
}

void EventWriter::Write(const EventId& id, const AnalyticsEvent& event) {
    unsigned char record[kRecordBytes];
    {
        std::lock_guard lock(mutex_);
        Pending p;
        p.seq = nextSeq_++;
        p.id = id;
        p.event = event;
        unsigned char* at = record;
        Put(at, kMagic);
        Put(at, p.seq);
        std::memcpy(at, id.data(), id.size());
        at += id.size();
        Put(at, static_cast<std::uint8_t>(event.kind == AnalyticsKind::LevelStarted ? 0 : 1));
        Put(at, static_cast<std::int32_t>(event.level));
        Put(at, event.unixSeconds);
        Put(at, Checksum(record, kRecordBytes - 4));
        const int fd = journal_.Descriptor(active_);
        if (!journalFailed_) {
            // A record the disk took only in part is taken back, so the records after it can be read.
            off_t& size = journalSize_[static_cast<std::size_t>(active_)];
            if (::write(fd, record, kRecordBytes) == static_cast<ssize_t>(kRecordBytes)) {
                p.journaled = true;
                size += static_cast<off_t>(kRecordBytes);
            } else if (::ftruncate(fd, size) != 0) {
                journalFailed_ = true;
                problem_ =
                    "the events journal cannot be written (the disk may be full); an event is safe only "
                    "once it is stored";
                problemSaid_ = false;
            }
        }
        queue_.push_back(p);
    }
    wake_.notify_one();
}

bool EventWriter::FlushNow() {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = ++flushRequested_;
    wake_.notify_one();
    done_.wait(lock, [&] { return flushFinished_ >= ticket; });
    return flushOk_;
}

std::vector<QueuedEvent> EventWriter::Waiting() const {
    std::vector<QueuedEvent> out;
    std::lock_guard lock(mutex_);
    for (const auto* list : {&refused_, &storing_, &queue_})
        for (const Pending& p : *list) out.push_back({EventIdText(p.id), p.event, false});
    return out;
}

void EventWriter::ReportProblems() {
    std::string problem;
    {
        std::lock_guard lock(mutex_);
        if (problemSaid_) return;
        problem = problem_;
        problemSaid_ = true;
    }
    if (!problem.empty()) Log::Warn("analytics: '%s': %s", store_.c_str(), problem.c_str());
}

void EventWriter::OnStored(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    onStored_ = std::move(hook);
}

void EventWriter::Run() {
    std::vector<Pending> all;
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto ready = [&] { return stopping_ || !queue_.empty() || flushRequested_ > flushFinished_; };
        if (refused_.empty())
            wake_.wait(lock, ready);
        else
            wake_.wait_for(lock, kRetryEvery, ready);  // a full disk may have room again
        const std::uint64_t upTo = flushRequested_;
        const bool last = stopping_;
        // The events taken stay readable by Waiting() until they are in the store.
        std::swap(storing_, queue_);
        // From here the frame thread appends to the other journal file; this one is emptied once
        // its events are in the store and on the disk.
        const int retired = active_;
        const bool took = !storing_.empty();
        if (took) active_ = 1 - active_;
        lock.unlock();
        // Only this thread changes refused_ and storing_, so it reads them here without the lock.
        all = refused_;
        all.insert(all.end(), storing_.begin(), storing_.end());

        const bool ok = all.empty() || (Insert(all) && ProgressDatabase::FlushToDisk(db_, store_));
        // Should emptying fail, the journal's events are stored again next start, and kept once.
        if (ok && took && journal_.Empty(retired))
            journalSize_[static_cast<std::size_t>(retired)] = 0;  // not appended to until the next flip

        lock.lock();
        storing_.clear();
        std::function<void()> hook;
        if (ok) {
            if (!refused_.empty()) {
                problem_.clear();
                problemSaid_ = true;
            }
            refused_.clear();
            if (!all.empty()) hook = onStored_;
        } else {
            if (refused_.empty()) {
                problem_ = std::string("events could not be stored (") + sqlite3_errmsg(db_) +
                           "); they are kept and tried again";
                problemSaid_ = false;
            }
            refused_ = all;
        }
        if (upTo > flushFinished_) {
            flushFinished_ = upTo;
            flushOk_ = ok;
            done_.notify_all();
        }
        if (last && queue_.empty()) break;
        if (hook) {
            lock.unlock();
            hook();
            lock.lock();
        }
    }
}

bool EventWriter::Insert(const std::vector<Pending>& events) {
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(
                   db_, "INSERT OR IGNORE INTO events(uid, time, name, level) VALUES(?1, ?2, ?3, ?4)", -1,
                   &insert, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < events.size(); ++i) {
        const Pending& p = events[i];
        const std::string id = EventIdText(p.id);
        const std::string_view name = AnalyticsKindName(p.event.kind);
        sqlite3_bind_text(insert, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, p.event.unixSeconds);
        sqlite3_bind_text(insert, 3, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert, 4, p.event.level);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

}  // namespace rs
