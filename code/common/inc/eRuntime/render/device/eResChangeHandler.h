#pragma once

// eResChangeHandler: the base of objects told when the back buffer changes size (sprites,
// fonts, interface widgets), with the scale factor buffer height / 720. Its owner adds it
// to eVideoPlatform's list and removes it before it goes. Main thread only.

class eResChangeHandler {
public:
    eResChangeHandler() = default;
    virtual ~eResChangeHandler() = default;
    eResChangeHandler(const eResChangeHandler&) = delete;
    eResChangeHandler& operator=(const eResChangeHandler&) = delete;

    virtual void OnResChange(float factor) = 0;

private:
    friend class eVideoPlatform;

    eResChangeHandler* m_pPrev = nullptr;
    eResChangeHandler* m_pNext = nullptr;
};
