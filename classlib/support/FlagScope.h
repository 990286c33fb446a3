#pragma once

// TFlagScope: a flag raised for the life of a scope and lowered however the
// scope ends (a return or a throw). The flag is a bool or an atomic one.

template <class Flag>
class TFlagScope {
public:
    explicit TFlagScope(Flag& flag) : flag_(flag) { flag_ = true; }
    ~TFlagScope() { flag_ = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    Flag& flag_;
};
