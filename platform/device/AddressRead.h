#pragma once
// A file read by address, started by Device::ReadAddress. Local reads finish inside that call;
// callers still wait for isDone() so an asynchronous source would need no change in them.
#include <string>
#include <utility>

namespace tv {

class AddressRead {
public:
    AddressRead(std::string url, std::string bytes, std::string error)
        : url_(std::move(url)), bytes_(std::move(bytes)), error_(std::move(error)) {}

    const std::string& url() const { return url_; }
    bool isDone() const { return true; }
    bool failed() const { return !error_.empty(); }
    /// Why the read failed, naming the address; empty on success.
    const std::string& error() const { return error_; }
    /// Every byte of the file (empty when the read failed).
    const std::string& bytes() const { return bytes_; }

private:
    std::string url_;
    std::string bytes_;
    std::string error_;
};

}  // namespace tv
