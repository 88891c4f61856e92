// The companion engine. Every method takes one JSON text and answers one JSON text; what each
// caller sends and reads is written down in engine.contract.md beside this file.
// The engine never reads the clock or Math.random: time comes in as "at" and "hour", chance from the
// instance's seeded generator, so one seed and one series of calls always give the same answers.
var PalvineNative = (function() {
    "use strict";

    var MAX_INSTANCES = 32;
    var MINUTE = 60000;
    var HOUR = 60 * MINUTE;

    var instances = {};
    var started = []; // instance ids, oldest first

    // Plain value helpers: outside input is never trusted to have the right type.
    function isObject(v)
    {
        return v !== null && typeof v === "object" && !Array.isArray(v);
    }
    function obj(v)
    {
        return isObject(v) ? v : {};
    }
    function arr(v)
    {
        return Array.isArray(v) ? v : [];
    }
    function str(v)
    {
        return typeof v === "string" ? v : "";
    }
    function num(v, fallback)
    {
        return typeof v === "number" && isFinite(v) ? v : fallback;
    }
    function clamp(v, lo, hi)
    {
        return Math.min(hi, Math.max(lo, v));
    }
    function round2(v)
    {
        return Math.round(v * 100) / 100;
    }
    function has(list, item)
    {
        return list.indexOf(item) >= 0;
    }
    function strings(v)
    {
        return arr(v).filter(function(s) { return typeof s === "string"; });
    }

    function family(kit)
    {
        var base = str(kit).split("@").filter(function(p) { return p.length > 0; })[0] || "";
        if (base === "human_memorial")
            return "memorial";
        return base;
    }
    function isPet(fam)
    {
        return fam === "dog" || fam === "cat";
    }

    function isoTime(ms)
    {
        return new Date(ms).toISOString().replace(/\.\d{3}Z$/, "Z");
    }
    function dayOf(ms)
    {
        return new Date(ms).toISOString().slice(0, 10);
    }

    // mulberry32: small, fast and the same on every engine.
    function random(inst)
    {
        inst.rng = (inst.rng + 0x6D2B79F5) >>> 0;
        var t = inst.rng;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    }
    function pick(inst, list)
    {
        return list.length ? list[Math.floor(random(inst) * list.length)] : null;
    }

    function instance(id)
    {
        var inst = instances[str(id)];
        if (!inst)
            throw new Error("no engine instance");
        return inst;
    }

    // ---- Pack reading (snake-case pack as the callers send it) ----

    function readyKinds(clips)
    {
        return arr(clips)
            .filter(function(
                c) { return isObject(c) && c.status === "ready" && typeof c.url === "string" && c.url.length > 0; })
            .map(function(c) { return str(c.kind); });
    }
    function sceneOf(pack, sceneId)
    {
        return arr(obj(pack).scenes).filter(function(s) { return isObject(s) && s.id === sceneId; })[0] || null;
    }
    function sceneClips(pack, sceneId)
    {
        var p = obj(pack);
        var scene = p.mode === "film" ? sceneOf(p, sceneId) : null;
        return scene ? arr(scene.clips) : arr(p.clips);
    }

    // ---- Actions the companion offers ----

    var ACTIONS = [
        {id : "wave", requires : "wave", icon : "hand.wave", mood : "happy", families : [ "human", "memorial" ]},
        {id : "dance", requires : "dance", icon : "figure.dance", mood : "playful", families : [ "human" ]},
        {id : "stretch", requires : "stretch", icon : "figure.cooldown", mood : "calm", families : null},
        {id : "spin", requires : "spin", icon : "arrow.triangle.2.circlepath", mood : "playful", families : null},
        {id : "jump", requires : "jump", icon : "figure.jumprope", mood : "playful", families : null},
        {id : "sit", requires : "sit", icon : "chair", mood : "calm", families : [ "dog", "cat" ]}, {
            id : "roll_over",
            requires : "roll_over",
            icon : "arrow.uturn.down",
            mood : "playful",
            families : [ "dog", "cat" ]
        },
        {id : "shake_paw", requires : "shake_paw", icon : "pawprint", mood : "happy", families : [ "dog" ]},
        {id : "nap", requires : "sleep", icon : "moon.zzz", mood : "sleepy", families : null},
        {id : "blow_kiss", requires : "blow_kiss", icon : "heart", mood : "happy", families : [ "human" ]},
        {id : "remember", requires : "smile", icon : "sparkles", mood : "calm", families : [ "memorial" ]}
    ];

    function actionsFor(fam, kinds)
    {
        return ACTIONS.filter(function(a) { return (!a.families || has(a.families, fam)) && has(kinds, a.requires); });
    }
    function actionRecord(a)
    {
        return {
            id : a.id,
            requires : a.requires,
            label : "companion.action." + a.id,
            icon : a.icon,
            effect : {mood : a.mood, affection : 0.5}
        };
    }

    // ---- State: affection, mood, energy, last interaction ----

    function energyTarget(hour)
    {
        if (hour >= 23 || hour < 6)
            return 15;
        if (hour < 9)
            return 60;
        if (hour < 13)
            return 85;
        if (hour < 15)
            return 55; // after lunch
        if (hour < 19)
            return 75;
        return 45;
    }

    function settleMood(inst, at, hour)
    {
        var s = inst.state;
        if (inst.openedAt === null)
            inst.openedAt = at;
        // Loneliness counts from the last interaction, or from the opening for a companion never met.
        var since = Math.max(0, at - (s.lastInteractionAt !== null ? s.lastInteractionAt : inst.openedAt));
        var recent = s.lastInteractionAt === null ? Infinity : at - s.lastInteractionAt;
        var night = hour >= 23 || hour < 6;
        var mood;
        if (s.annoyedUntil !== null && s.annoyedUntil > at)
            mood = "annoyed";
        else if (s.energy < 25 || (night && since > 10 * MINUTE))
            mood = "sleepy";
        else if (since > 4 * HOUR && s.affection >= 30)
            mood = "lonely";
        else if (recent < 10 * MINUTE && s.energy >= 60 && (s.affection >= 60 || inst.playful))
            mood = "playful";
        else if (recent < 30 * MINUTE && s.affection >= 50)
            mood = "happy";
        else
            mood = "calm";
        var changed = mood !== s.mood;
        s.mood = mood;
        return changed;
    }

    function publicState(inst)
    {
        var s = inst.state;
        return {
            affection : round2(s.affection),
            mood : s.mood,
            energy : round2(s.energy),
            lastInteractionAt : s.lastInteractionAt,
            lastInteractAt : s.lastInteractionAt,
            annoyedUntil : s.annoyedUntil,
            sceneId : inst.sceneId
        };
    }

    function changeAffection(inst, delta)
    {
        var before = inst.state.affection;
        inst.state.affection = clamp(before + delta, 0, 100);
        return round2(inst.state.affection - before);
    }

    function interacted(inst, at)
    {
        inst.state.lastInteractionAt = at;
        inst.state.energy = clamp(inst.state.energy - 0.5, 0, 100);
    }

    // ---- Clips ----

    // The first of `wanted` that is ready, else a ready kind that starts with one of them.
    function readyClip(kinds, wanted)
    {
        for (var i = 0; i < wanted.length; i++)
            if (has(kinds, wanted[i]))
                return wanted[i];
        for (var j = 0; j < wanted.length; j++) {
            var prefix = wanted[j] + "_";
            for (var k = 0; k < kinds.length; k++)
                if (kinds[k].indexOf(prefix) === 0)
                    return kinds[k];
        }
        return null;
    }

    var IDLE_BY_MOOD = {
        calm : [ "idle_look", "idle_breathe", "idle_shift", "idle_glance" ],
        happy : [ "idle_smile", "idle_hum", "idle_look", "idle_sway" ],
        playful : [ "idle_bounce", "idle_play", "idle_sway", "idle_smile" ],
        sleepy : [ "idle_yawn", "idle_doze", "idle_stretch" ],
        lonely : [ "idle_sigh", "idle_look_around", "idle_wait" ],
        annoyed : [ "idle_huff", "idle_turn_away" ]
    };

    function idleVariant(inst, kinds)
    {
        var wanted = (IDLE_BY_MOOD[inst.state.mood] || IDLE_BY_MOOD.calm)
                         .filter(function(k) { return has(kinds, k) && k !== inst.lastIdle; });
        if (!wanted.length) {
            wanted = kinds.filter(function(k) { return k.indexOf("idle_") === 0 && k !== inst.lastIdle; });
        }
        var kind = pick(inst, wanted);
        if (kind)
            inst.lastIdle = kind;
        return kind;
    }

    // ---- Lines (text keys) ----

    var LINES = {
        human : {
            head : [ "lines.touch.head.1", "lines.touch.head.2" ],
            cheek : [ "lines.touch.cheek.1", "lines.touch.cheek.2" ],
            hand : [ "lines.touch.hand.1", "lines.touch.hand.2" ],
            hold : [ "lines.touch.hold.1", "lines.touch.hold.2" ],
            tickle : [ "lines.touch.tickle.1", "lines.touch.tickle.2" ],
            any : [ "lines.touch.any.1", "lines.touch.any.2", "lines.touch.any.3" ],
            sleepy : [ "lines.touch.sleepy.1", "lines.touch.sleepy.2" ],
            annoyed : [ "lines.touch.annoyed.1", "lines.touch.annoyed.2" ],
            lonely : [ "lines.idle.lonely.1", "lines.idle.lonely.2" ],
            drowsy : [ "lines.idle.sleepy.1" ],
            action : [ "lines.action.done.1", "lines.action.done.2" ]
        },
        memorial : {
            any : [ "lines.touch.memorial.1", "lines.touch.memorial.2", "lines.touch.memorial.3" ],
            lonely : [ "lines.idle.memorial.1" ],
            drowsy : [],
            annoyed : [],
            action : [ "lines.touch.memorial.2" ]
        },
        pet : {
            any : [ "lines.pet.happy.1", "lines.pet.happy.2" ],
            hold : [ "lines.pet.cuddle.1" ],
            annoyed : [ "lines.pet.annoyed.1" ],
            sleepy : [ "lines.pet.sleepy.1" ],
            drowsy : [ "lines.pet.sleepy.1" ],
            lonely : [ "lines.pet.lonely.1" ],
            action : [ "lines.pet.happy.2" ]
        }
    };

    function lineSet(inst)
    {
        if (inst.family === "memorial")
            return LINES.memorial;
        if (isPet(inst.family))
            return LINES.pet;
        return LINES.human;
    }
    function lineFor(inst, topic)
    {
        var set = lineSet(inst);
        return pick(inst, set[topic] || set.any || []);
    }

    // ---- Touches ----

    function classify(samples)
    {
        var points = arr(samples).filter(isObject).map(function(
            s) { return {x : num(s.x, 0), y : num(s.y, 0), t : num(s.t, 0)}; });
        if (points.length < 2)
            return "tap";
        var duration = points[points.length - 1].t - points[0].t;
        var path = 0, turns = 0, lastDx = 0;
        for (var i = 1; i < points.length; i++) {
            var dx = points[i].x - points[i - 1].x, dy = points[i].y - points[i - 1].y;
            path += Math.sqrt(dx * dx + dy * dy);
            if (Math.abs(dx) > 2) {
                if (lastDx !== 0 && (dx > 0) !== (lastDx > 0))
                    turns++;
                lastDx = dx;
            }
        }
        if (path >= 20 && turns >= 2)
            return "tickle";
        if (path >= 20)
            return "stroke";
        if (duration >= 800)
            return "hold";
        return "tap";
    }

    function boxOf(zones, name)
    {
        var b = obj(zones)[name];
        if (!Array.isArray(b) || b.length !== 4)
            return null;
        for (var i = 0; i < 4; i++)
            if (typeof b[i] !== "number" || !isFinite(b[i]))
                return null;
        return b;
    }

    // The smallest zone box holding the point: a cheek inside a face box wins over the face.
    function zoneAtPoint(zones, u, v)
    {
        var best = null, bestArea = Infinity;
        Object.keys(obj(zones)).sort().forEach(function(name) {
            var b = boxOf(zones, name);
            if (!b)
                return;
            if (u >= b[0] && u <= b[0] + b[2] && v >= b[1] && v <= b[1] + b[3]) {
                var area = b[2] * b[3];
                if (area < bestArea) {
                    best = name;
                    bestArea = area;
                }
            }
        });
        return best;
    }

    var ZONE_TOPIC =
        {head : "head", hair : "head", ears : "head", cheek : "cheek", face : "cheek", hand : "hand", paw : "hand"};

    var ZONE_GESTURES = {
        head : [ "stroke", "tap", "hold" ],
        hair : [ "stroke", "tap" ],
        ears : [ "stroke", "tap" ],
        cheek : [ "tap", "stroke" ],
        face : [ "tap", "stroke" ],
        hand : [ "tap", "hold" ],
        paw : [ "tap", "hold" ],
        back : [ "stroke", "hold" ],
        belly : [ "stroke", "tickle" ],
        nose : [ "tap" ]
    };

    function reactionKinds(zone, gesture, mood)
    {
        if (mood === "annoyed")
            return [ "annoyed", "react_annoyed", "turn_away" ];
        var list = [];
        if (zone)
            list.push("touch_" + zone + "_" + gesture, "touch_" + zone);
        if (gesture === "hold")
            list.push("hug", "react_hold");
        if (gesture === "tickle")
            list.push("giggle", "laugh");
        if (gesture === "stroke")
            list.push("react_stroke", "content");
        if (mood === "sleepy")
            list.push("yawn", "sleepy");
        list.push("react_" + gesture, "happy", "smile", "react");
        return list;
    }

    function touchDelta(gesture, mood)
    {
        if (mood === "annoyed")
            return -1;
        if (gesture === "hold")
            return 2;
        if (gesture === "stroke")
            return 1.5;
        if (gesture === "tickle")
            return mood === "sleepy" ? -0.5 : 1;
        return 1;
    }

    function countTouch(inst, zone, at)
    {
        var t = inst.touch;
        var day = dayOf(at);
        if (t.touches_day !== day) {
            t.touches_day = day;
            t.touches_today = 0;
            t.touch_zones_today = {};
        }
        t.touches_today += 1;
        if (zone) {
            t.touch_zones_today[zone] = (t.touch_zones_today[zone] || 0) + 1;
            t.touch_zones_total[zone] = (t.touch_zones_total[zone] || 0) + 1;
        }
        t.last_seen_at = isoTime(at);
        inst.touchDirty = true;
    }

    function touchState(inst)
    {
        var t = inst.touch;
        return {
            touches_day : t.touches_day,
            touches_today : t.touches_today,
            touch_zones_today : t.touch_zones_today,
            touch_zones_total : t.touch_zones_total,
            last_seen_at : t.last_seen_at
        };
    }

    function readTouchState(v)
    {
        var t = obj(v);
        function counts(m)
        {
            var out = {};
            Object.keys(obj(m)).forEach(function(k) { out[k] = Math.max(0, Math.floor(num(m[k], 0))); });
            return out;
        }
        return {
            touches_day : str(t.touches_day),
            touches_today : Math.max(0, Math.floor(num(t.touches_today, 0))),
            touch_zones_today : counts(t.touch_zones_today),
            touch_zones_total : counts(t.touch_zones_total),
            last_seen_at : typeof t.last_seen_at === "string" ? t.last_seen_at : null
        };
    }

    // ---- First meeting ----

    var MEETING_NUDGE_MS = 8000;
    var MEETING_LONGEST_MS = 120000;
    var MEETING_PRESSES = 3;

    function meetingRecord(inst)
    {
        var m = inst.meeting;
        var record = {
            active : m.active,
            complete : m.complete,
            presses : m.presses,
            entryAt : m.entryAt,
            touchZones : m.touchZones,
            greetingPresented : m.greetingPresented,
            state : publicState(inst)
        };
        if (m.line)
            record.line = m.line;
        if (m.clip)
            record.clip = m.clip;
        m.line = null;
        m.clip = null;
        return record;
    }

    function finishMeeting(inst, kinds)
    {
        var m = inst.meeting;
        m.active = false;
        m.complete = true;
        m.line = "lines.meeting.complete";
        var kind = readyClip(kinds, [ "happy", "wave", "smile" ]);
        m.clip = kind ? {kind : kind, priority : 1} : null;
        changeAffection(inst, 3);
    }

    // ---- Methods ----

    function bootstrap(input)
    {
        var id = str(input.id);
        var state = obj(input.state);
        var seed = Math.floor(num(input.seed, 1)) >>> 0;
        var fam = family(input.kit);
        var personality = str(input.personality).toLowerCase();
        var inst = {
            id : id,
            kit : str(input.kit),
            family : fam,
            officialSlug : str(input.officialSlug),
            personality : personality,
            playful : personality.indexOf("play") >= 0 || personality.indexOf("lively") >= 0,
            sceneId : str(input.sceneId),
            interactions : arr(input.interactions),
            rng : seed,
            state : {
                affection : clamp(num(state.affection, 50), 0, 100),
                mood : "calm",
                energy : 70,
                lastInteractionAt : null,
                annoyedUntil :
                    typeof state.annoyedUntil === "number" && isFinite(state.annoyedUntil) ? state.annoyedUntil : null
            },
            touch : readTouchState(input.touchState),
            touchDirty : false,
            recentTouches : [],
            lastIdle : null,
            lastHour : 12,
            openedAt : null,
            nextIdleAt : null,
            lastLineAt : null,
            queue : {current : null, pending : []},
            discovered : null,
            awaitedReaction : null,
            reactionsSeen : {},
            meeting : {
                active : false,
                complete : false,
                presses : 0,
                entryAt : "",
                touchZones : {},
                greetingPresented : false,
                startedAt : null,
                nudged : false,
                line : null,
                clip : null
            }
        };
        if (inst.touch.last_seen_at) {
            var seen = Date.parse(inst.touch.last_seen_at);
            if (isFinite(seen))
                inst.state.lastInteractionAt = seen;
        }
        if (instances[id])
            started.splice(started.indexOf(id), 1);
        instances[id] = inst;
        started.push(id);
        while (started.length > MAX_INSTANCES)
            delete instances[started.shift()];
        return publicState(inst);
    }

    function dispose(input)
    {
        var id = str(input.id);
        if (instances[id]) {
            delete instances[id];
            started.splice(started.indexOf(id), 1);
        }
        return {};
    }

    function affordances(input)
    {
        var kinds = readyKinds(sceneClips(input.pack, str(input.sceneId)));
        return actionsFor(family(input.kit), kinds).map(actionRecord);
    }

    function tick(inst, event, kinds)
    {
        var at = num(event.at, 0);
        var hour = clamp(Math.floor(num(event.hour, 12)), 0, 23);
        inst.lastHour = hour;
        var dt = clamp(num(event.dtMs, 1000), 0, 60000);
        var s = inst.state;
        s.energy = clamp(s.energy + (energyTarget(hour) - s.energy) * dt / (30 * MINUTE), 0, 100);
        var since = s.lastInteractionAt === null ? 0 : at - s.lastInteractionAt;
        if (since > 12 * HOUR)
            s.affection = clamp(s.affection - dt / HOUR * 0.2, 0, 100);
        if (s.annoyedUntil !== null && s.annoyedUntil <= at)
            s.annoyedUntil = null;
        var moodChanged = settleMood(inst, at, hour);
        var answer = {state : publicState(inst)};

        if (inst.nextIdleAt === null)
            inst.nextIdleAt = at + 15000 + Math.floor(random(inst) * 20000);
        if (at >= inst.nextIdleAt) {
            inst.nextIdleAt = at + 20000 + Math.floor(random(inst) * 25000);
            var kind = idleVariant(inst, kinds);
            if (kind)
                answer.clip = {kind : kind, priority : 0};
        }
        var quiet = inst.lastLineAt === null || at - inst.lastLineAt > 10 * MINUTE;
        if (moodChanged && quiet && (s.mood === "lonely" || s.mood === "sleepy")) {
            var line = lineFor(inst, s.mood === "lonely" ? "lonely" : "drowsy");
            if (line) {
                answer.line = line;
                inst.lastLineAt = at;
            }
        }
        return answer;
    }

    function dispatch(input)
    {
        var inst = instance(input.id);
        var event = obj(input.event);
        var kinds = strings(input.loadedKinds);
        var at = num(event.at, 0);
        switch (event.type) {
        case "tick":
            return tick(inst, event, kinds);
        case "interact":
            interacted(inst, at);
            changeAffection(inst, 0.2);
            settleMood(inst, at, inst.lastHour);
            return {state : publicState(inst)};
        case "affect": {
            var applied = changeAffection(inst, clamp(num(event.delta, 0), -10, 10));
            settleMood(inst, at, inst.lastHour);
            return {state : publicState(inst), affectionDelta : applied};
        }
        case "clip_end":
            if (inst.queue.current && inst.queue.current.kind === str(event.kind))
                inst.queue.current = null;
            return {state : publicState(inst)};
        default:
            return {state : publicState(inst)};
        }
    }

    function queue(input)
    {
        var inst = instances[str(input.id)];
        if (!inst)
            return {};
        var q = inst.queue;
        var kinds = strings(input.loadedKinds);
        var kind = str(input.kind);
        var priority = clamp(num(input.priority, 0), 0, 2);
        var at = num(input.at, 0);
        var answer = {};
        switch (str(input.operation)) {
        case "request": {
            var ready = has(kinds, kind) ? kind : readyClip(kinds, [ kind ]);
            if (!ready) {
                if (!has(q.pending, kind))
                    q.pending.push(kind);
                answer.pending = kind;
            } else if (q.current && q.current.kind !== "idle" && q.current.priority > priority) {
                if (!has(q.pending, ready))
                    q.pending.push(ready);
                answer.pending = ready;
            } else {
                answer.kind = ready;
                answer.priority = Math.floor(priority);
            }
            break;
        }
        case "started":
            q.current = {kind : kind, priority : priority, startedAt : at, durationMs : num(input.durationMs, 0)};
            q.pending = q.pending.filter(function(k) { return k !== kind; });
            if (inst.discovered && kind && kind !== "idle" && !has(inst.discovered, kind)) {
                inst.discovered.push(kind);
                answer.discovery = kind;
            }
            // A touch reaction seen for the first time is a discovery of the day.
            if (kind && kind === inst.awaitedReaction) {
                inst.awaitedReaction = null;
                if (!inst.reactionsSeen[kind]) {
                    inst.reactionsSeen[kind] = true;
                    answer.touchDiscovery = kind;
                }
            }
            if (q.pending.length)
                answer.pending = q.pending[0];
            break;
        case "ended": {
            q.current = null;
            var next = null;
            while (q.pending.length && !next) {
                var head = q.pending.shift();
                if (has(kinds, head))
                    next = head;
            }
            if (next) {
                answer.kind = next;
                answer.priority = 0;
            }
            if (q.pending.length)
                answer.pending = q.pending[0];
            break;
        }
        case "clear":
            q.pending = [];
            q.current = null;
            break;
        default:
            break;
        }
        if (inst.touchDirty) {
            answer.touchState = touchState(inst);
            inst.touchDirty = false;
        }
        return answer;
    }

    function resolveZone(input)
    {
        var zones = obj(input.zones);
        var guide = str(input.guideZone);
        if (guide && boxOf(zones, guide))
            return guide;
        return zoneAtPoint(zones, num(input.u, -1), num(input.v, -1));
    }

    function touch(input)
    {
        var inst = instance(input.id);
        var at = num(input.at, 0);
        var kinds = strings(input.loadedKinds);
        var gesture = classify(input.samples);
        var zone = resolveZone(input) || "";
        var s = inst.state;

        inst.recentTouches = inst.recentTouches.filter(function(t) { return at - t < 20000; });
        inst.recentTouches.push(at);
        var pestered = inst.recentTouches.length > 8 && inst.family !== "memorial";
        if (pestered && s.mood !== "annoyed") {
            s.annoyedUntil = at + MINUTE;
            s.mood = "annoyed";
        }
        var mood = s.annoyedUntil !== null && s.annoyedUntil > at ? "annoyed" : s.mood;
        interacted(inst, at);
        var delta = changeAffection(inst, touchDelta(gesture, mood));
        countTouch(inst, zone, at);

        var answer = {touch : {gesture : gesture, zone : zone}, affectionDelta : delta};
        var kind = readyClip(kinds, reactionKinds(zone, gesture, mood));
        if (kind) {
            answer.clip = {kind : kind, priority : 1};
            inst.awaitedReaction = kind;
        }

        var m = inst.meeting;
        if (m.active) {
            m.presses += 1;
            if (zone)
                m.touchZones[zone] = (m.touchZones[zone] || 0) + 1;
            if (m.presses === 1)
                answer.line = "lines.meeting.seen";
            if (m.presses >= MEETING_PRESSES)
                finishMeeting(inst, kinds);
        } else {
            var topic = mood === "annoyed"     ? "annoyed"
                        : mood === "sleepy"    ? "sleepy"
                        : gesture === "hold"   ? "hold"
                        : gesture === "tickle" ? "tickle"
                                               : ZONE_TOPIC[zone] || "any";
            var firstToday = zone && inst.touch.touch_zones_today[zone] === 1;
            if (firstToday || mood === "annoyed" || random(inst) < 0.4) {
                var line = lineFor(inst, topic);
                if (line) {
                    answer.line = line;
                    inst.lastLineAt = at;
                }
            }
        }
        if (!(s.annoyedUntil !== null && s.annoyedUntil > at))
            settleMood(inst, at, inst.lastHour);
        answer.state = publicState(inst);
        return answer;
    }

    function zoneAt(input)
    {
        return resolveZone({zones : input.zones, u : input.u, v : input.v, guideZone : ""});
    }

    function action(input)
    {
        var inst = instance(input.id);
        var at = num(input.at, 0);
        var hour = clamp(Math.floor(num(input.hour, 12)), 0, 23);
        inst.lastHour = hour;
        var kinds = strings(input.loadedKinds);
        var offered = actionsFor(family(input.kit), readyKinds(sceneClips(input.pack, str(input.sceneId))));
        var chosen = offered.filter(function(a) { return a.id === str(input.actionId); })[0];
        if (!chosen)
            return {state : publicState(inst)};
        interacted(inst, at);
        var delta = changeAffection(inst, 0.5);
        settleMood(inst, at, hour);
        var answer = {state : publicState(inst), affectionDelta : delta};
        if (has(kinds, chosen.requires))
            answer.clip = {kind : chosen.requires, priority : 1};
        if (random(inst) < 0.3) {
            var line = lineFor(inst, "action");
            if (line)
                answer.line = line;
        }
        return answer;
    }

    function meeting(input)
    {
        var inst = instance(input.id);
        var m = inst.meeting;
        var at = num(input.at, 0);
        var kinds = strings(input.loadedKinds);
        if (Array.isArray(input.discovered))
            inst.discovered = strings(input.discovered);
        switch (str(input.operation)) {
        case "begin":
            if (!m.active && !m.complete) {
                m.active = true;
                m.startedAt = at;
                m.entryAt = str(input.entryAt) || isoTime(at);
                m.line = "lines.meeting.hello";
                var hello = readyClip(kinds, [ "wave", "greet", "hello", "smile" ]);
                m.clip = hello ? {kind : hello, priority : 1} : null;
                m.greetingPresented = true;
            }
            break;
        case "tick":
            if (m.active) {
                var elapsed = at - m.startedAt;
                if (m.presses === 0 && !m.nudged && elapsed >= MEETING_NUDGE_MS) {
                    m.nudged = true;
                    m.line = "lines.meeting.invite_touch";
                }
                if (elapsed >= MEETING_LONGEST_MS || (m.presses > 0 && elapsed >= 45000))
                    finishMeeting(inst, kinds);
            }
            break;
        case "leave":
            if (m.active) {
                m.active = false;
                m.complete = m.presses > 0;
            }
            break;
        default: // "snapshot": the record as it stands
            break;
        }
        return meetingRecord(inst);
    }

    function discoveryState(input)
    {
        var inst = instances[str(input.id)];
        if (inst)
            inst.discovered = strings(input.discovered);
        return {};
    }

    function updateProfile(input)
    {
        var inst = instance(input.id);
        inst.kit = str(input.kit);
        inst.family = family(input.kit);
        inst.personality = str(input.personality).toLowerCase();
        inst.playful = inst.personality.indexOf("play") >= 0 || inst.personality.indexOf("lively") >= 0;
        inst.interactions = arr(input.interactions);
        return publicState(inst);
    }

    // Answers the bare text "true" only when nothing on stage would be cut off by a swap.
    function stageIdleForSwap(input)
    {
        var since = input.sinceInteractMs;
        var quiet = since === null || since === undefined || num(since, 0) >= 20000;
        var busy = input.speaking === true || input.meeting === true || input.away === true ||
                   input.performing === true || input.waiting === true;
        return quiet && !busy;
    }

    function guide(input)
    {
        var pack = obj(input.pack);
        var sceneId = str(input.scene);
        var scene = sceneOf(pack, sceneId);
        var loaded = strings(input.loaded);
        var zones = scene ? obj(scene.zones) : {};
        var hotspots = [], touches = [];
        Object.keys(zones).sort().forEach(function(zone) {
            var box = boxOf(zones, zone);
            if (!box)
                return;
            var gestures = ZONE_GESTURES[zone] || [ "tap", "stroke" ];
            hotspots.push({zone : zone, box : box, gestures : gestures});
            gestures.forEach(function(g) {
                var kind = readyClip(loaded, reactionKinds(zone, g, "calm").slice(0, 2));
                var fallback = readyClip(loaded, reactionKinds(zone, g, "calm"));
                touches.push({
                    kind : kind || fallback || "touch_" + zone + "_" + g,
                    trigger : {zone : zone, gestures : [ g ]},
                    availability : kind       ? "ready"
                                   : fallback ? "fallback"
                                              : "missing"
                });
            });
        });
        // A scene lists its stations as an array of entries, or as an object keyed by pose.
        var listed = scene ? scene.stations : null;
        var entries = Array.isArray(listed) ? listed : Object.keys(obj(listed)).sort().map(function(pose) {
            var entry = obj(listed[pose]);
            return {station : str(entry.station) || pose, rest : entry.rest};
        });
        var stations = entries.filter(isObject)
                           .map(function(st) {
                               var id = str(st.station) || str(st.id);
                               return {station : id, rest : str(st.rest) || id};
                           })
                           .filter(function(st) { return st.station.length > 0; });
        var here = scene ? readyKinds(scene.clips) : readyKinds(pack.clips);
        var fam = family(input.kit);
        // Every move the companion knows: its actions, then whatever else is filmed in any scene.
        var moves = ACTIONS.filter(function(a) { return !a.families || has(a.families, fam); })
                        .map(function(a) { return a.requires; });
        arr(pack.scenes).filter(isObject).forEach(function(s) {
            readyKinds(s.clips).forEach(function(k) {
                var ambient =
                    k === "idle" || k.indexOf("idle_") === 0 || k.indexOf("touch_") === 0 || k.indexOf("walk") === 0;
                if (!ambient && !has(moves, k))
                    moves.push(k);
            });
        });
        var actions = moves.map(function(kind) {
            if (has(here, kind))
                return {kind : kind, availability : "ready", elsewhere : ""};
            var other = arr(pack.scenes).filter(function(s) {
                return isObject(s) && s.id !== sceneId && has(readyKinds(s.clips), kind);
            })[0];
            return {kind : kind, availability : "missing", elsewhere : other ? str(other.room_id) : ""};
        });
        return {hotspots : hotspots, touches : touches, stations : stations, actions : actions};
    }

    function cutPlan(input)
    {
        var source = input.source;
        var priority = clamp(Math.floor(num(input.priority, 0)), 0, 2);
        if (!isObject(source))
            return {action : "now", reason : "idle_stage"};
        if (source.ended === true)
            return {action : "now", reason : "ended"};
        var played = Math.max(0, num(source.playedMs, 0));
        var duration = Math.max(played, num(source.durationMs, played));
        var remaining = duration - played;
        var maxWait = Math.max(0, num(source.maxWaitMs, priority >= 2 ? 300 : 1500));
        var interrupt = str(source.interrupt);
        if (priority >= 2 || interrupt === "immediate" || interrupt === "anytime")
            return {action : "cut", reason : "urgent"};
        if (interrupt === "cut_points") {
            var next = arr(source.cutPoints)
                           .filter(function(p) { return typeof p === "number" && isFinite(p) && p >= played; })
                           .sort(function(a, b) { return a - b; })[0];
            if (next === undefined)
                return remaining <= maxWait
                           ? {action : "wait", waitMs : remaining, queued : remaining > 400, reason : "clip_end"}
                           : {action : "cut", reason : "no_cut_point"};
            var wait = next - played;
            if (wait > maxWait)
                return {action : "cut", reason : "max_wait"};
            return {action : "wait", waitMs : wait, queued : wait > 400, reason : "cut_point"};
        }
        if (priority >= 1 && remaining > maxWait)
            return {action : "cut", reason : "priority"};
        if (remaining <= maxWait)
            return {action : "wait", waitMs : remaining, queued : remaining > 400, reason : "clip_end"};
        return {action : "later", queued : true, reason : "play_through"};
    }

    function sceneWalkPlan(input)
    {
        var target = obj(input.target);
        var canEnter = readyClip(readyKinds(target.clips), [ "walk_in", "enter", "arrive" ]) !== null;
        var walk = input.exit_ready === true && input.from_empty !== true && canEnter;
        var dissolve = walk ? 300 : (input.from_empty === true || input.to_empty === true) ? 450 : 700;
        return {walk : walk, dissolveMs : dissolve};
    }

    var SOUNDS = [
        {match : "bark", sound : "bark", families : [ "dog" ]}, {match : "meow", sound : "meow", families : [ "cat" ]},
        {match : "purr", sound : "purr", loop : true, gain : 0.6, families : [ "cat" ]},
        {match : "drink", sound : "lap", loop : true, gain : 0.7, families : [ "dog", "cat" ]},
        {match : "eat", sound : "crunch", loop : true, gain : 0.7, families : null},
        {match : "sleep", sound : "breath", loop : true, gain : 0.35, families : null},
        {match : "walk", sound : "steps", loop : true, gain : 0.5, families : null},
        {match : "clap", sound : "clap", families : [ "human" ]},
        {match : "laugh", sound : "laugh", families : [ "human" ]}
    ];

    function soundPlan(input)
    {
        var clip = obj(input.clip);
        var kind = str(clip.kind);
        var fam = family(input.kit);
        var duration = Math.max(0, num(clip.duration_ms, 0));
        var onset = Math.max(0, num(clip.motion_onset_ms, 0));
        var cues = [];
        // Sounds the pack names for this kind win over the built-in table.
        arr(input.interactions).filter(isObject).forEach(function(it) {
            if (str(it.kind) !== kind)
                return;
            arr(it.sounds).filter(isObject).forEach(function(s) {
                if (!str(s.sound))
                    return;
                var cue = {at_ms : Math.max(0, num(s.at_ms, 0)), sound : str(s.sound)};
                if (typeof s.gain === "number" && isFinite(s.gain))
                    cue.gain = clamp(s.gain, 0, 1);
                if (typeof s.loop_ms === "number" && isFinite(s.loop_ms))
                    cue.loop_ms = Math.max(0, s.loop_ms);
                if (typeof s.duration_ms === "number" && isFinite(s.duration_ms))
                    cue.duration_ms = Math.max(0, s.duration_ms);
                cues.push(cue);
            });
        });
        if (cues.length)
            return cues;
        SOUNDS.forEach(function(s) {
            if (kind.indexOf(s.match) < 0 || (s.families && !has(s.families, fam)))
                return;
            var cue = {at_ms : onset, sound : s.sound};
            if (s.gain !== undefined)
                cue.gain = s.gain;
            if (s.loop && duration > onset)
                cue.loop_ms = duration - onset;
            cues.push(cue);
        });
        return cues;
    }

    function workoutCatalog(input)
    {
        var pack = obj(input.pack);
        var scenes = arr(pack.scenes).filter(isObject);
        var all = readyKinds(pack.clips);
        scenes.forEach(function(s) { all = all.concat(readyKinds(s.clips)); });
        var gym = scenes.filter(function(s) { return s.room_id === "gym"; })[0] || null;
        var moves = arr(input.exercises)
                        .map(function(e) {
                            var kind = typeof e === "string" ? e : str(obj(e).kind);
                            var label = isObject(e) && typeof e.label === "string" ? e.label : kind;
                            return {kind : kind, label : label};
                        })
                        .filter(function(m) { return m.kind && has(all, m.kind); });
        var places = scenes.filter(function(s) { return s !== gym; })
                         .map(function(s) {
                             var loops = readyKinds(s.clips).filter(function(k) {
                                 return k === "walk" || k.indexOf("walk_") === 0 || k.indexOf("jog") === 0 ||
                                        k.indexOf("run") === 0;
                             });
                             return {id : str(s.id), scene : s, loops : loops};
                         })
                         .filter(function(p) { return p.loops.length > 0; });
        var stations = {};
        (gym ? arr(gym.clips) : []).filter(isObject).forEach(function(c) {
            var posture = str(c.posture);
            if (!posture || c.status !== "ready")
                return;
            var st = stations[posture] || (stations[posture] = {to : "", from : "", rest : ""});
            var t = str(c.transition);
            if (t === "to")
                st.to = str(c.kind);
            else if (t === "from")
                st.from = str(c.kind);
            else
                st.rest = str(c.kind);
        });
        var disabled = family(input.kit) === "memorial" ? moves.map(function(m) { return m.kind; }) : [];
        return {
            family : family(input.kit),
            trainer_is_quenlia : str(input.template).toLowerCase().indexOf("quenlia") >= 0,
            gym : gym,
            moves : moves,
            places : places,
            stations : stations,
            disabled : disabled
        };
    }

    function workoutWalkBeat(input)
    {
        var elapsed = Math.max(0, num(input.elapsedMs, 0));
        var loops = strings(input.loops);
        var beat = Math.floor(elapsed / 4000);
        return {
            beat : beat,
            next_spot : beat > 0 && beat % 8 === 0,
            move : loops.length ? loops[beat % loops.length] : "walk"
        };
    }

    // One JSON text in, one JSON text out; malformed input is an exception, which the host reports.
    function method(body)
    {
        return function(text) {
            var input = JSON.parse(text);
            return JSON.stringify(body(isObject(input) ? input : {}));
        };
    }

    return {
        bootstrap : method(bootstrap),
        dispose : method(dispose),
        affordances : method(affordances),
        dispatch : method(dispatch),
        queue : method(queue),
        touch : method(touch),
        zoneAt : method(zoneAt),
        action : method(action),
        meeting : method(meeting),
        discoveryState : method(discoveryState),
        updateProfile : method(updateProfile),
        stageIdleForSwap : method(stageIdleForSwap),
        guide : method(guide),
        cutPlan : method(cutPlan),
        sceneWalkPlan : method(sceneWalkPlan),
        soundPlan : method(soundPlan),
        workoutCatalog : method(workoutCatalog),
        workoutWalkBeat : method(workoutWalkBeat)
    };
})();
