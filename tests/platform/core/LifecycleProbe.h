#pragma once
// A component that records every engine call it receives, for checking the frame contract.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace tvtest {

/// Shared record of calls across probes: "A.Update", "B.FixedUpdate", "A.seq" …
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class LifecycleProbe : public tv::Component {
public:
    /// Label of the next probe made (Awake runs inside AddComponent, before a field can be set).
    static inline std::string nextLabel = "probe";
    std::string label = nextLabel;
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void Record(const std::string& what) { Calls().push_back(label + "." + what); }
};

/// Counts of each call for one probe, without the shared record.
class CountingProbe : public tv::Component {
public:
    int awake = 0, start = 0, update = 0, fixed = 0, late = 0, destroyed = 0, enabled = 0, disabled = 0;
    void Awake() override { ++awake; }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
    void Start() override { ++start; }
    void Update() override { ++update; }
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++late; }
    void OnDestroy() override { ++destroyed; }
};

}  // namespace tvtest
