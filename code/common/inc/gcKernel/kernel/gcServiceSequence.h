#pragma once

// gcServiceSequence: the start-up and shut-down order of the process's services, written
// once. Each step starts a service and names how to stop it; the steps start in order until
// one fails (logged), the body runs only when all started, and then every step's stop runs
// in reverse order, whether or not its start ran or succeeded, so each stop must be harmless
// for a service that never started. Main thread only.

struct gcServiceStep {
    const char* name;
    bool (*start)(); // null: nothing to start
    void (*stop)(); // null: nothing to stop
};

// True when every step started and body (null: none) returned true.
bool gcRunServices(const gcServiceStep* steps, int count, bool (*body)());

template <int N>
bool gcRunServices(const gcServiceStep (&steps)[N], bool (*body)())
{
    return gcRunServices(steps, N, body);
}
