#pragma once

// gcStorefrontLink: the game's session with the storefront: the sign-in at start-up and its
// bounded wait, the authentication listener, the per-frame pump and the shut-down. It owns
// the process-wide flags "storefront ready" and "sign-in settled". Main thread only; the
// storefront reports to its listeners inside ProcessData.

#include <cstdint>

class gcStorefrontLink {
public:
    // How long start-up waits for the sign-in to settle, in milliseconds of 1-ms steps.
    static constexpr int kSignInWait = 10000;

    // Starts the storefront session with the product's credentials, keeping the account in
    // folder (null: QVEmberlake below the user data folder), and waits until the sign-in
    // succeeds, fails or is lost, or waitMilliseconds have passed; a wait that runs out goes
    // on as after a failure (no one signed in). A storefront error ends the attempt and
    // clears "storefront ready".
    static void SignIn(const char* folder = nullptr, int waitMilliseconds = kSignInWait);
    // Lets the storefront deliver its reports; once a frame.
    static void ProcessData();
    // Ends the session; the flags and the achievement table start again from the beginning.
    static void Shutdown();

    // Makes the storefront fail as its SDK may (osStorefrontFault bits), for tests.
    static void SetStorefrontFaults(uint32_t faults);

    static bool IsStorefrontReady() { return s_bReady; }
    static bool IsSignInSettled() { return s_bSignInSettled; }

private:
    class AuthListener; // the sign-in's reports settle it

    static AuthListener s_authListener; // lives as long as the library

    static bool s_bReady;
    static bool s_bSignInSettled;
};
