// The life script: games, places and the other life features. Every method takes one JSON text and
// answers one JSON text; life.contract.md beside this file says what each caller sends and reads.
// Methods of the life features that are not written yet are absent, so a call to them fails cleanly.
var PalvineLife = (function() {
    "use strict";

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
    function strings(v)
    {
        return arr(v).filter(function(s) { return typeof s === "string"; });
    }
    function unique(list)
    {
        var seen = {};
        return list.filter(function(x) {
            if (seen[x])
                return false;
            seen[x] = true;
            return true;
        });
    }
    function kitBase(kit)
    {
        return str(kit).split("@").filter(function(p) { return p.length > 0; })[0] || "";
    }
    function count(v)
    {
        if (Array.isArray(v))
            return v.length;
        if (isObject(v))
            return Object.keys(v).length;
        if (typeof v === "number" && isFinite(v))
            return Math.max(0, Math.floor(v));
        return 0;
    }

    var PIXEL_GAMES = [ "balloon", "ducklings", "pillows" ];
    var BUILT_IN_ROOMS = [ "cloud-day", "moon-night", "forest-picnic" ];

    // Games offered for a kit; the application adds or drops some by its own rules.
    function registry(input)
    {
        var base = kitBase(input.kit);
        var games;
        if (base === "human")
            games = [ "four_row", "memory_match", "rps" ];
        else if (base.indexOf("memorial") >= 0)
            games = [ "memory_match" ];
        else if (base === "dog" || base === "cat")
            games = [ "memory_match", "four_row" ];
        else
            games = [ "memory_match" ];
        return {kit : base, games : games.concat(PIXEL_GAMES)};
    }

    // ---- "c2": places ----

    function placeName(id, names, fallback)
    {
        var n = obj(names)[id];
        if (typeof n === "string" && n.length)
            return n;
        return fallback;
    }

    function placeEntry(places, id)
    {
        return arr(places).filter(function(p) { return isObject(p) && (p.scene_id === id || p.id === id); })[0] || null;
    }

    // The rooms the companion lives in: every room of the pack (its base look's picture when there
    // is one), then the ready places the service lists that the pack does not hold yet.
    function rooms(input)
    {
        var scenes = arr(obj(input.pack).scenes).filter(isObject);
        var fallback = str(input.fallback);
        var ids = unique(scenes.map(function(s) { return str(s.room_id); }).filter(function(id) { return id; }));
        arr(input.places).filter(isObject).forEach(function(p) {
            var id = str(p.scene_id) || str(p.id);
            if (id && p.state === "ready" && ids.indexOf(id) < 0)
                ids.push(id);
        });
        return {
            rooms : ids.map(function(id) {
                var look = scenes.filter(function(s) { return s.room_id === id && s.look_id === "base"; })[0] ||
                           scenes.filter(function(s) { return s.room_id === id; })[0];
                var place = placeEntry(input.places, id);
                var title = placeName(id, input.names, "") || str(obj(place).name) || str(obj(place).title) || fallback;
                var room = {id : id, title : title};
                if (look && typeof look.keyframe_url === "string")
                    room.thumb = look.keyframe_url;
                return room;
            })
        };
    }

    function placeTiles(input)
    {
        var fallback = typeof input.fallback === "string" ? input.fallback : null;
        return {
            tiles : unique(strings(input.ids)).map(function(id) {
                var name = placeName(id, input.names, fallback);
                return {id : id, name : name, thumb : ""};
            })
        };
    }

    // What moving into a place brings, as value lines: keys under "scene.value.lines." with a count.
    function placeLines(input)
    {
        var lines = [];
        var kinds = count(input.base_kinds);
        var touches = count(input.touches);
        var base = kitBase(input.kit);
        if (input.rest !== null && input.rest !== undefined) {
            lines.push({id : "rest", n : count(input.rest)});
        } else {
            if (kinds > 0)
                lines.push({id : "moves", n : kinds});
            if (input.part === "full") {
                lines.push({id : "walk", n : null});
                if (touches > 0)
                    lines.push({id : "touches", n : touches});
            }
        }
        if (base === "dog" || base === "cat")
            lines.push({id : "pet_play", n : null});
        return {lines : lines};
    }

    // The room library: the built-in rooms as the default section, the others recommended in an order
    // that follows the companion's persona, so two companions do not see the same list.
    function library(input)
    {
        var ids = unique(strings(input.ids));
        var persona = typeof input.persona === "string" ? input.persona : "";
        var builtIn = ids.filter(function(id) { return BUILT_IN_ROOMS.indexOf(id) >= 0; });
        var others = ids.filter(function(id) { return BUILT_IN_ROOMS.indexOf(id) < 0; });
        function weight(id)
        {
            var h = 2166136261;
            var text = persona + "|" + id;
            for (var i = 0; i < text.length; i++)
                h = Math.imul(h ^ text.charCodeAt(i), 16777619) >>> 0;
            return h;
        }
        var recommended = others.slice().sort(function(a, b) { return weight(a) - weight(b) || (a < b ? -1 : 1); });
        var sections = [];
        if (recommended.length)
            sections.push({id : "recommended", name : "", ids : recommended});
        if (builtIn.length)
            sections.push({id : "default", name : "", ids : builtIn});
        var fallback = str(input.fallback);
        return {
            sections : sections,
            tiles : ids.map(function(id) { return {id : id, name : placeName(id, input.names, fallback), thumb : ""}; })
        };
    }


    // Where gifts can stand in the room: fixed spots in scene coordinates, kept when the companion
    // does not cover them and they fall inside the view, clear of the control bands.
    var PROP_SPOTS = [
        {id : "floor_left", x : 0.18, y : 0.9},
        {id : "floor_right", x : 0.82, y : 0.9},
        {id : "shelf_left", x : 0.1, y : 0.55},
        {id : "shelf_right", x : 0.9, y : 0.55},
        {id : "window", x : 0.5, y : 0.28}
    ];

    function num(value) { return typeof value === "number" && isFinite(value) ? value : 0; }

    function propsLayout(input)
    {
        var width = Math.max(0, Math.floor(num(input.matteWidth)));
        var height = Math.max(0, Math.floor(num(input.matteHeight)));
        var pixels = Array.isArray(input.pixels) ? input.pixels : [];
        var frame = isObject(input.frame) ? input.frame : {};
        var scene = isObject(frame.scene) ? frame.scene : {};
        var view = isObject(frame.view) ? frame.view : {};
        var bands = Array.isArray(input.controls) ? input.controls : [];
        function covered(nx, ny)
        {
            if (!width || !height)
                return false;
            var px = Math.min(width - 1, Math.floor(nx * width));
            var py = Math.min(height - 1, Math.floor(ny * height));
            return num(pixels[(py * width + px) * 4]) >= 128;
        }
        // Spots keep clear of the control bands: pushed below the top band and above the bottom one.
        var minY = num(view.y);
        var maxY = num(view.y) + num(view.h);
        bands.forEach(function(b) {
            if (!isObject(b) || !(num(b.y1) > num(b.y0)))
                return;
            if (num(b.y0) <= num(view.y))
                minY = Math.max(minY, num(b.y1));
            else if (num(b.y1) >= num(view.y) + num(view.h))
                maxY = Math.min(maxY, num(b.y0));
        });
        var side = Math.max(24, num(scene.h) * 0.16);
        var spots = [];
        PROP_SPOTS.forEach(function(spot) {
            var x = num(scene.x) + spot.x * num(scene.w);
            var y = num(scene.y) + spot.y * num(scene.h);
            var inside = x >= num(view.x) && x <= num(view.x) + num(view.w);
            if (inside && minY <= maxY && !covered(spot.x, spot.y))
                spots.push({id : spot.id, x : x, y : Math.min(Math.max(y, minY), maxY)});
        });
        var defs = Array.isArray(input.defs) ? input.defs : [];
        function image(propId)
        {
            for (var i = 0; i < defs.length; i++)
                if (isObject(defs[i]) && defs[i].propId === propId)
                    return str(defs[i].image);
            return "";
        }
        var placed = [];
        var items = Array.isArray(input.items) ? input.items : [];
        items.forEach(function(item) {
            if (!isObject(item))
                return;
            var at = spots.filter(function(spot) { return spot.id === item.spot; })[0];
            if (!at)
                return;
            placed.push({id : str(item.giftId), propId : str(item.propId), image : image(str(item.propId)), x : at.x,
                         bottom : at.y, height : side});
        });
        return {spots : spots, placed : placed};
    }

    var C2 = {rooms : rooms, placeTiles : placeTiles, placeLines : placeLines, library : library};

    function c2(input)
    {
        var op = C2[str(input.op)];
        if (!op)
            throw new Error("unknown operation");
        return op(input);
    }

    function method(body)
    {
        return function(text) {
            var input = JSON.parse(text);
            return JSON.stringify(body(isObject(input) ? input : {}));
        };
    }

    return {registry : method(registry), c2 : method(c2), propsLayout : method(propsLayout)};
})();
