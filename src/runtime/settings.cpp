// Room settings: the ordered assignments a room gives a placed instance after its create.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>

#include "runtime/world.hpp"

namespace rt {

namespace {

// One field as the settings see it: a real or a string, read and written through accessors,
// so built-in fields with coupled setters (speed and direction) work like plain members.
struct Access {
    // The type decides which accessors are filled: get_real and set_real for Real, get_text and
    // set_text for String, handle and owned_kind for Handle. The others stay empty, and calling an
    // empty std::function throws, so callers look at the type first.
    SettingField::Type type = SettingField::Type::Real;
    std::function<double(Instance&)> get_real;
    std::function<void(Instance&, double)> set_real;
    std::function<std::string(Instance&)> get_text;
    std::function<void(Instance&, const std::string&)> set_text;
    // Lets "owner.field" be checked by kind before an instance exists behind the handle.
    KindId owned_kind = kNone;
    std::function<Handle*(Instance&)> handle;
};

// The lambdas capture a pointer to member and take the instance as an argument, so one Access
// serves all instances.
Access plain(double Instance::*m) {
    Access a;
    a.get_real = [m](Instance& i) { return i.*m; };
    a.set_real = [m](Instance& i, double v) { i.*m = v; };
    return a;
}

// Goes through the getter and setter instead of a data member, so whatever else the setter updates
// is kept in step.
Access coupled(double (Instance::*get)() const, void (Instance::*set)(double)) {
    Access a;
    a.get_real = [get](Instance& i) { return (i.*get)(); };
    a.set_real = [set](Instance& i, double v) { (i.*set)(v); };
    return a;
}

// Fields every instance has, settable from rooms.
const std::unordered_map<std::string, Access>& builtins() {
    // Built on the first call and kept for the life of the program. Returning a reference matters:
    // field_access compares an iterator from one call with end() from another, which is valid only
    // within the same table.
    static const std::unordered_map<std::string, Access> table = [] {
        std::unordered_map<std::string, Access> t;
        t["x"] = plain(&Instance::x);
        t["y"] = plain(&Instance::y);
        t["depth"] = plain(&Instance::depth);
        t["image_index"] = plain(&Instance::image_index);
        t["image_speed"] = plain(&Instance::image_speed);
        t["image_xscale"] = plain(&Instance::image_xscale);
        t["image_yscale"] = plain(&Instance::image_yscale);
        t["image_angle"] = plain(&Instance::image_angle);
        t["image_alpha"] = plain(&Instance::image_alpha);
        t["gravity"] = plain(&Instance::gravity);
        t["gravity_direction"] = plain(&Instance::gravity_direction);
        t["friction"] = plain(&Instance::friction);
        t["hspeed"] = coupled(&Instance::hspeed, &Instance::set_hspeed);
        t["vspeed"] = coupled(&Instance::vspeed, &Instance::set_vspeed);
        t["speed"] = coupled(&Instance::speed, &Instance::set_speed);
        t["direction"] = coupled(&Instance::direction, &Instance::set_direction);
        Access vis;
        // A bool seen as a real: it reads as 1 or 0, and any nonzero number turns it on, so
        // writing 0.5 reads back as 1.
        vis.get_real = [](Instance& i) { return i.visible ? 1.0 : 0.0; };
        vis.set_real = [](Instance& i, double v) { i.visible = v != 0; };
        t["visible"] = vis;
        return t;
    }();
    return table;
}

// A number as a text field reads it: whole numbers without a fraction ("429").
std::string number_text(double v) {
    char buf[32];
    // Below 1e15 a whole number prints as at most 15 digits and a sign, which fits the buffer. The
    // rest goes through %g, which keeps six significant digits: 2.5 gives "2.5", 3.14159265 gives
    // "3.14159" and 1e15 gives "1e+15".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Looks among the kind's own settings first and then among the built-in fields, so a kind that
// registers a name such as "depth" hides the built-in one. When neither has the name it returns
// false and leaves out as it was.
bool field_access(const KindRegistry& kinds, KindId kind, const std::string& name, Access& out) {
    if (const SettingField* f = kinds.find_setting(kind, name)) {
        // Clears accessors left from an earlier use, since apply_settings tells an owner by
        // whether its handle accessor is filled.
        out = Access{};
        out.type = f->type;
        switch (f->type) {
            case SettingField::Type::Real: {
                out.get_real = f->get_real;
                out.set_real = f->set_real;
                break;
            }
            case SettingField::Type::String: {
                // The one accessor gives access to the string itself, so it serves both reading
                // and writing. It is copied into the lambdas, which then do not depend on f.
                auto s = f->text;
                out.get_text = [s](Instance& i) { return *s(i); };
                out.set_text = [s](Instance& i, const std::string& v) { *s(i) = v; };
                break;
            }
            case SettingField::Type::Handle:
                out.handle = f->handle;
                out.owned_kind = f->owned_kind;
                break;
        }
        return true;
    }
    auto it = builtins().find(name);
    if (it == builtins().end()) return false;
    out = it->second;
    return true;
}

const char* type_name(SettingField::Type t) {
    switch (t) {
        case SettingField::Type::Real:
            return "a number";
        case SettingField::Type::String:
            return "a string";
        case SettingField::Type::Handle:
            return "an owned instance";
    }
    return "?";
}

// The type a value gives, checked without an instance. Returns false with a reason.
bool value_type(const World& w, KindId kind, const SettingValue& v, SettingField::Type& out,
                std::string& reason) {
    // Works out the type that resolve_value will deliver for the same value; a new value type
    // needs a case in both.
    switch (v.type) {
        case SettingValue::Type::Number:
            out = SettingField::Type::Real;
            return true;
        case SettingValue::Type::String:
            out = SettingField::Type::String;
            return true;
        case SettingValue::Type::Constant: {
            double d;
            // The number in d is dropped because just the name's existence matters here;
            // resolve_value looks the constant up again when the setting is applied.
            if (!const_cast<World&>(w).globals().constant_value(v.text, d)) {
                reason = "unknown constant '" + v.text + "'";
                return false;
            }
            out = SettingField::Type::Real;
            return true;
        }
        case SettingValue::Type::Field: {
            Access a;
            // A handle field cannot serve as a value, so it is reported in the same way as a
            // missing name.
            if (!field_access(w.kinds(), kind, v.text, a) || a.type == SettingField::Type::Handle) {
                reason = "unknown field '" + v.text + "'";
                return false;
            }
            out = a.type;
            return true;
        }
        case SettingValue::Type::Global: {
            auto& g = const_cast<World&>(w).globals();
            // Reals are tried before texts, the same order in which check_placed and
            // apply_settings look up a global target.
            if (g.real(v.text)) {
                out = SettingField::Type::Real;
                return true;
            }
            if (g.text(v.text)) {
                out = SettingField::Type::String;
                return true;
            }
            reason = "unknown global '" + v.text + "'";
            return false;
        }
        case SettingValue::Type::Skill: {
            if (v.choices.size() != 3) {
                reason = "a skill choice needs three values";
                return false;
            }
            SettingField::Type first{};
            // All three choices are checked, not just the one the current skill would pick, so a
            // bad value shows at any skill. The choices 1, "a", 2 fail at the second, where String
            // meets Real. A choice may itself be a skill choice, handled by the recursion.
            for (size_t c = 0; c < 3; ++c) {
                SettingField::Type t;
                if (!value_type(w, kind, v.choices[c], t, reason)) return false;
                if (c == 0) first = t;
                if (t != first) {
                    reason = "the values of a skill choice differ in type";
                    return false;
                }
            }
            out = first;
            return true;
        }
    }
    return false;
}

// Splits "a.b" into owner and field; a plain name has an empty owner.
void split_target(const std::string& target, std::string& owner, std::string& field) {
    // Splits at the first dot: "a.b.c" gives owner "a" and field "b.c". A leading dot leaves the
    // owner empty, so ".x" is treated like "x".
    auto dot = target.find('.');
    if (dot == std::string::npos) {
        owner.clear();
        field = target;
    } else {
        owner = target.substr(0, dot);
        field = target.substr(dot + 1);
    }
}

}  // namespace

// Checks a placement by kind alone, without creating or changing an instance. It stops at the
// first problem and writes reason only then, whereas apply_settings carries on past a failed
// setting.
bool World::check_placed(const PlacedInstance& placed, std::string& reason) const {
    const KindId kind = kinds_.find(placed.kind);
    if (kind == kNone) {
        reason = "unknown kind '" + placed.kind + "'";
        return false;
    }
    for (const Setting& s : placed.settings) {
        std::string owner, field;
        split_target(s.target, owner, field);
        SettingField::Type want;
        // The word "global" is tested before the kind's fields, so a handle field of that name
        // cannot be reached as an owner.
        if (owner == "global") {
            auto& g = const_cast<World*>(this)->globals();
            if (g.real(field))
                want = SettingField::Type::Real;
            else if (g.text(field))
                want = SettingField::Type::String;
            else {
                reason = "setting '" + s.target + "': unknown global";
                return false;
            }
        } else {
            KindId target_kind = kind;
            if (!owner.empty()) {
                Access o;
                if (!field_access(kinds_, kind, owner, o) || o.type != SettingField::Type::Handle) {
                    reason = "setting '" + s.target + "': '" + owner +
                             "' is not an instance this kind keeps";
                    return false;
                }
                // The declared kind stands in for the owned instance; apply_settings uses the kind
                // of the instance actually found.
                target_kind = o.owned_kind;
            }
            Access a;
            if (!field_access(kinds_, target_kind, field, a) ||
                a.type == SettingField::Type::Handle) {
                reason = "unknown setting '" + s.target + "' for kind '" + placed.kind + "'";
                return false;
            }
            want = a.type;
        }
        SettingField::Type got;
        std::string why;
        // Field names in the value are looked up in the placed kind, not in target_kind, matching
        // how apply_settings resolves them.
        if (!value_type(*this, kind, s.value, got, why)) {
            reason = "setting '" + s.target + "': " + why;
            return false;
        }
        // The one conversion allowed is a number literal for a text field. A constant, a numeric
        // field or a skill choice of numbers still counts as a number and is refused there.
        const bool number_as_text =
            want == SettingField::Type::String && s.value.type == SettingValue::Type::Number;
        if (got != want && !number_as_text) {
            reason =
                "setting '" + s.target + "' needs " + type_name(want) + ", not " + type_name(got);
            return false;
        }
    }
    return true;
}

// Delivers the value in num when want is Real and in text when want is String; the caller must
// read the one that matches. Fields in the value are read from inst at the moment of the call.
bool World::resolve_value(Instance& inst, const SettingValue& v, SettingField::Type want,
                          double& num, std::string& text, std::string& error) {
    switch (v.type) {
        case SettingValue::Type::Number:
            num = v.number;
            // A number given to a text field is taken as its text ("429").
            if (want == SettingField::Type::String) text = number_text(v.number);
            break;
        case SettingValue::Type::String:
            text = v.text;
            break;
        case SettingValue::Type::Constant:
            if (!globals_.constant_value(v.text, num)) {
                error = "unknown constant '" + v.text + "'";
                return false;
            }
            break;
        case SettingValue::Type::Field: {
            Access a;
            // The type must equal want exactly: a numeric field is not turned into text, and a
            // mismatch gives the same message as a missing field.
            if (!field_access(kinds_, inst.kind, v.text, a) || a.type != want) {
                error = "unknown field '" + v.text + "'";
                return false;
            }
            if (want == SettingField::Type::Real)
                num = a.get_real(inst);
            else
                text = a.get_text(inst);
            break;
        }
        case SettingValue::Type::Global:
            // Here want picks which set of globals is searched, so a global of the other type is
            // reported as unknown.
            if (want == SettingField::Type::Real) {
                double* p = globals_.real(v.text);
                if (!p) {
                    error = "unknown global '" + v.text + "'";
                    return false;
                }
                num = *p;
            } else {
                std::string* p = globals_.text(v.text);
                if (!p) {
                    error = "unknown global '" + v.text + "'";
                    return false;
                }
                text = *p;
            }
            break;
        case SettingValue::Type::Skill: {
            // Without an opt_skill global the first choice is used. Otherwise the number is
            // rounded and held to 0..2, so 1.6 gives 2, 5 gives 2 and -1 gives 0.
            double* skill = globals_.real("opt_skill");
            int s = skill ? static_cast<int>(std::lround(*skill)) : 0;
            s = std::clamp(s, 0, 2);
            // Must come before the indexing below, which relies on three entries being there.
            if (v.choices.size() != 3) {
                error = "a skill choice needs three values";
                return false;
            }
            // With opt_skill at 1, the choices 10, 20, 30 give 20. Just the picked value is
            // resolved, and a nested skill choice uses the same index again.
            return resolve_value(inst, v.choices[s], want, num, text, error);
        }
    }
    return true;
}

// Applies the settings in list order, so later ones see earlier results: "x = 10" followed by "y =
// x" sets y to 10. A setting that fails is reported and skipped while the rest still apply, and
// the return value is false if any failed.
bool World::apply_settings(Instance& inst, const std::vector<Setting>& settings,
                           const std::string& where) {
    bool ok = true;
    for (const Setting& s : settings) {
        std::string owner, field, error;
        split_target(s.target, owner, field);
        Instance* target = &inst;
        // Declared inside the loop so that no value carries over from the previous setting.
        double num = 0;
        std::string text;
        // Records the failure but does not leave the loop; the code after a call has to skip the
        // assignment itself.
        auto fail = [&](const std::string& why) {
            report(where + ": setting '" + s.target + "': " + why);
            ok = false;
        };
        if (owner == "global") {
            if (double* p = globals_.real(field)) {
                if (!resolve_value(inst, s.value, SettingField::Type::Real, num, text, error))
                    fail(error);
                else
                    *p = num;
            } else if (std::string* t = globals_.text(field)) {
                if (!resolve_value(inst, s.value, SettingField::Type::String, num, text, error))
                    fail(error);
                else
                    *t = text;
            } else {
                fail("unknown global");
            }
            // Globals are finished here; the code below deals with fields of instances.
            continue;
        }
        if (!owner.empty()) {
            Access o;
            if (!field_access(kinds_, inst.kind, owner, o) || !o.handle) {
                fail("'" + owner + "' is not an instance this kind keeps");
                continue;
            }
            // Looked up afresh for each setting, because the handle may hold no instance at this
            // point; the null result is caught before target is used.
            target = find(*o.handle(inst));
            if (!target) {
                fail("'" + owner + "' holds no instance");
                continue;
            }
        }
        Access a;
        if (!field_access(kinds_, target->kind, field, a) || a.type == SettingField::Type::Handle) {
            fail("unknown setting");
            continue;
        }
        // Passes inst rather than target, so "owner.x = x" copies the placed instance's x to the
        // owned one.
        if (!resolve_value(inst, s.value, a.type, num, text, error)) {
            fail(error);
            continue;
        }
        if (a.type == SettingField::Type::Real)
            a.set_real(*target, num);
        else
            a.set_text(*target, text);
    }
    return ok;
}

}  // namespace rt
