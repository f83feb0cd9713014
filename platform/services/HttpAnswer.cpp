/*
 * Gives the status of a complete answer, otherwise its error text.
 */
#include "platform/services/HttpClient.h"

namespace rs {

std::string HttpAnswer::Describe() const {
    if (outcome == Outcome::Answered) return "HTTP " + std::to_string(status);
    return error.empty() ? "failed" : error;
}

}  // namespace rs
