#include "kernel.h"

#include "crash_handler.h"

#include <pspkernel.h>

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int FAILED = -1;
constexpr int NO_MEMORY = int(0x80020190);  // As the PSP's kernel answers.

// The desktop's C library, the stand-in and the sanitizers all need more than a PSP thread asks.
constexpr std::size_t EXTRA_STACK = 2 << 20;

constexpr std::size_t LONGEST_THREAD_NAME = 15;

struct Thread {
    std::string name;
    SceKernelThreadEntry entry;
    std::size_t stack_size;
    std::optional<pthread_t> running_as{};
    bool terminating = false;
    std::jmp_buf way_out{};
};

struct Callback {
    SceKernelCallbackFunction function;
    void *argument;
    const Thread *owner;
};

// On a PSP the kernel's tables are its own memory, and a shortage there is the call's answer. Here
// they take the C library's, past the program's new-handler, which would otherwise run on whatever
// thread made the call, with the kernel's lock held.
template <class T>
struct KernelAllocator {
    using value_type = T;

    KernelAllocator() = default;
    template <class U>
    KernelAllocator(const KernelAllocator<U> &)
    {
    }

    T *allocate(std::size_t count)
    {
        if (void *memory = std::malloc(count * sizeof(T)))
            return static_cast<T *>(memory);
        throw std::bad_alloc();
    }

    void deallocate(T *memory, std::size_t) { std::free(memory); }

    bool operator==(const KernelAllocator &) const = default;
};

template <class T>
using Table = std::map<SceUID, T, std::less<>, KernelAllocator<std::pair<const SceUID, T>>>;

struct Kernel {
    std::mutex mutex;
    std::condition_variable changed;
    SceUID next_id = 1;
    Table<Thread> threads;
    Table<Callback> callbacks;
    const Callback *exit_callback = nullptr;
    bool home_pressed = false;
    int menu_status = EXIT_SUCCESS;  // What the exit to the system menu gives.

    std::mutex ending;  // Never unlocked once the program has begun to end.
    std::function<void(int &)> last_action;
};

// Static constructors start threads, and those outlive every static destructor. It takes no memory
// from the heap, which may have none to give before main.
Kernel &kernel()
{
    alignas(Kernel) static std::byte storage[sizeof(Kernel)];
    static Kernel &instance = *new (storage) Kernel;
    return instance;
}

thread_local Thread *current_thread;  // Null on the desktop's own threads.

bool terminating()
{
    return current_thread && current_thread->terminating;
}

// As on the PSP, a terminated thread's frames are abandoned, not unwound.
[[noreturn]] void leave_thread()
{
    std::longjmp(current_thread->way_out, 1);
}

void *run_thread(void *thread)
{
    current_thread = static_cast<Thread *>(thread);
    pthread_setname_np(pthread_self(), current_thread->name.c_str());
    if (setjmp(current_thread->way_out) == 0)
        current_thread->entry(0, nullptr);
    return nullptr;
}

// The new thread takes no signals but its own faults, even if it is started before main.
std::optional<pthread_t> start_host_thread(Thread &thread)
{
    sigset_t blocked, before;
    sigfillset(&blocked);
    for (const int fault : FAULT_SIGNALS)
        sigdelset(&blocked, fault);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, thread.stack_size + EXTRA_STACK);
    pthread_t id;
    const bool started = pthread_create(&id, &attributes, run_thread, &thread) == 0;
    pthread_attr_destroy(&attributes);

    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started ? std::optional(id) : std::nullopt;
}

// False if the thread was terminated first.
bool sleep_for(std::chrono::microseconds time)
{
    std::unique_lock lock(kernel().mutex);
    return !kernel().changed.wait_for(lock, time, terminating);
}

// Null if the thread was terminated first.
const Callback *wait_for_callback()
{
    Kernel &k = kernel();
    std::unique_lock lock(k.mutex);
    const auto called = [&] {
        return k.home_pressed && k.exit_callback && k.exit_callback->owner == current_thread;
    };
    k.changed.wait(lock, [&] { return terminating() || called(); });
    if (terminating())
        return nullptr;
    k.home_pressed = false;
    return k.exit_callback;
}

}  // namespace

SceUID sceKernelCreateThread(const char *name, SceKernelThreadEntry entry, int /*priority*/,
                             int stack_size, SceUInt /*attributes*/, void * /*options*/)
{
    Kernel &k = kernel();
    const std::lock_guard lock(k.mutex);
    try {
        k.threads.emplace(k.next_id,
                          Thread{std::string(std::string_view(name).substr(0, LONGEST_THREAD_NAME)),
                                 entry, std::size_t(stack_size)});
    } catch (const std::bad_alloc &) {
        return NO_MEMORY;
    }
    return k.next_id++;
}

int sceKernelStartThread(SceUID id, SceSize /*length*/, void * /*argument*/)
{
    Kernel &k = kernel();
    const std::lock_guard lock(k.mutex);
    const auto found = k.threads.find(id);
    if (found == k.threads.end() || found->second.running_as)
        return FAILED;
    Thread &thread = found->second;
    thread.running_as = start_host_thread(thread);
    return thread.running_as ? 0 : NO_MEMORY;
}

int sceKernelDeleteThread(SceUID id)
{
    Kernel &k = kernel();
    const std::lock_guard lock(k.mutex);
    const auto found = k.threads.find(id);
    if (found == k.threads.end() || found->second.running_as)
        return FAILED;
    k.threads.erase(found);
    return 0;
}

int sceKernelTerminateDeleteThread(SceUID id)
{
    Kernel &k = kernel();
    std::unique_lock lock(k.mutex);
    const auto found = k.threads.find(id);
    if (found == k.threads.end() || &found->second == current_thread)
        return FAILED;
    const auto node = k.threads.extract(found);
    Thread &thread = node.mapped();
    thread.terminating = true;
    k.changed.notify_all();
    lock.unlock();

    if (thread.running_as)
        pthread_join(*thread.running_as, nullptr);
    return 0;
}

int sceKernelDelayThread(SceUInt microseconds)
{
    if (!sleep_for(std::chrono::microseconds(microseconds)))
        leave_thread();
    return 0;
}

int sceKernelSleepThreadCB()
{
    while (const Callback *callback = wait_for_callback())
        callback->function(1, 0, callback->argument);
    leave_thread();
}

SceUID sceKernelCreateCallback(const char * /*name*/, SceKernelCallbackFunction function,
                               void *argument)
{
    Kernel &k = kernel();
    const std::lock_guard lock(k.mutex);
    try {
        k.callbacks.emplace(k.next_id, Callback{function, argument, current_thread});
    } catch (const std::bad_alloc &) {
        return NO_MEMORY;
    }
    return k.next_id++;
}

int sceKernelRegisterExitCallback(SceUID id)
{
    Kernel &k = kernel();
    const std::lock_guard lock(k.mutex);
    const auto found = k.callbacks.find(id);
    if (found == k.callbacks.end())
        return FAILED;
    k.exit_callback = &found->second;
    k.changed.notify_all();
    return 0;
}

void sceKernelExitGame()
{
    Kernel &k = kernel();
    std::unique_lock lock(k.mutex);
    const int status = k.menu_status;
    lock.unlock();
    end_program(status);
}

void press_home(int status)
{
    Kernel &k = kernel();
    const std::lock_guard lock(k.mutex);
    k.home_pressed = true;
    if (status != EXIT_SUCCESS)
        k.menu_status = status;
    k.changed.notify_all();
}

void set_last_action(std::function<void(int &status)> action)
{
    const std::lock_guard lock(kernel().ending);
    kernel().last_action = std::move(action);
}

void end_program(int status)
{
    Kernel &k = kernel();
    k.ending.lock();
    std::set_new_handler(nullptr);  // The program's own might end it again, from in here.
    if (k.last_action)
        k.last_action(status);
    std::fflush(stdout);
    _exit(status);  // Unlike _Exit, it lets ThreadSanitizer put its verdict in the status.
}
