/*
 * Each class swaps one global seam of the lock files or of the shared save for a test's own
 * function, for as long as the object lives. The constructor installs the new function and keeps
 * what the setter hands back. The destructor installs that kept function again. Nested objects are
 * destroyed in reverse order, so the outermost one leaves the seam as it found it. Copying is
 * deleted so that only one object restores each seam.
 */
#pragma once
// The shared save's test seams, each set for one scope: the lock files'
// creation, linking and removal (a share client's refusals), each write of
// their contents (a slow drive), the timing every save takes, and a hook at
// each step of a save (a station stopped there).
#include <utility>

#include "platform/core/share/SaveLockFile.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::test {

// Lets a test make the lock file's creation fail, for example to stand in for a share client that
// refuses it.
class ScopedLockCreate {
public:
    explicit ScopedLockCreate(SaveLockFile::CreateFunction f) : previous_(SaveLockFile::setCreateFunction(std::move(f))) {}
    // previous_ is moved back, so a function the test installed is released once the scope ends.
    ~ScopedLockCreate() { SaveLockFile::setCreateFunction(std::move(previous_)); }
    ScopedLockCreate(const ScopedLockCreate&) = delete;
    ScopedLockCreate& operator=(const ScopedLockCreate&) = delete;

private:
    SaveLockFile::CreateFunction previous_;
};

// Lets a test stand in for the removal of lock files.
class ScopedLockUnlink {
public:
    explicit ScopedLockUnlink(SaveLockFile::UnlinkFunction f) : previous_(SaveLockFile::setUnlinkFunction(std::move(f))) {}
    ~ScopedLockUnlink() { SaveLockFile::setUnlinkFunction(std::move(previous_)); }
    ScopedLockUnlink(const ScopedLockUnlink&) = delete;
    ScopedLockUnlink& operator=(const ScopedLockUnlink&) = delete;

private:
    SaveLockFile::UnlinkFunction previous_;
};

// Lets a test stand in for the linking of lock files.
class ScopedLockLink {
public:
    explicit ScopedLockLink(SaveLockFile::LinkFunction f) : previous_(SaveLockFile::setLinkFunction(std::move(f))) {}
    ~ScopedLockLink() { SaveLockFile::setLinkFunction(std::move(previous_)); }
    ScopedLockLink(const ScopedLockLink&) = delete;
    ScopedLockLink& operator=(const ScopedLockLink&) = delete;

private:
    SaveLockFile::LinkFunction previous_;
};

// Lets a test slow each write of a lock file's contents, as a slow drive would.
class ScopedLockWrite {
public:
    explicit ScopedLockWrite(SaveLockFile::WriteFunction f) : previous_(SaveLockFile::setWriteFunction(std::move(f))) {}
    ~ScopedLockWrite() { SaveLockFile::setWriteFunction(std::move(previous_)); }
    ScopedLockWrite(const ScopedLockWrite&) = delete;
    ScopedLockWrite& operator=(const ScopedLockWrite&) = delete;

private:
    SaveLockFile::WriteFunction previous_;
};

class ScopedLockTiming {
public:
    // The timing setter gives back nothing here, so the current timing is read first and then
    // replaced.
    explicit ScopedLockTiming(const SaveLockFile::Timing& t) : previous_(SaveLockFile::standardTiming()) {
        SaveLockFile::setStandardTiming(t);
    }
    ~ScopedLockTiming() { SaveLockFile::setStandardTiming(previous_); }
    ScopedLockTiming(const ScopedLockTiming&) = delete;
    ScopedLockTiming& operator=(const ScopedLockTiming&) = delete;

private:
    SaveLockFile::Timing previous_;
};

// Lets a test run its own code at each step of a save, for example to stop a station partway
// through.
class ScopedSaveStep {
public:
    explicit ScopedSaveStep(SharedSaveStepHook f) : previous_(setSharedSaveStepHook(std::move(f))) {}
    ~ScopedSaveStep() { setSharedSaveStepHook(std::move(previous_)); }
    ScopedSaveStep(const ScopedSaveStep&) = delete;
    ScopedSaveStep& operator=(const ScopedSaveStep&) = delete;

private:
    SharedSaveStepHook previous_;
};

}  // namespace ltc::test
