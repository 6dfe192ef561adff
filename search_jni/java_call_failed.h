#pragma once

#include <cstddef>
#include <exception>

namespace kestro::jni {

// Thrown through the engine when a Java method called from one of its callbacks threw: the
// engine stops the run and rethrows it from solve, and the entry raises the kept Java exception.
class JavaCallFailed : public std::exception {
  public:
    explicit JavaCallFailed(std::size_t failure) : failure(failure) {}

    // The index of the Java exception among those the call kept.
    std::size_t index() const { return failure; }
    const char* what() const noexcept override { return "a Java listener threw"; }

  private:
    std::size_t failure;
};

} // namespace kestro::jni
