#!/usr/bin/env node
// Turns the 1:110m land layer of Natural Earth (public domain), as the npm package `world-atlas`
// carries it in TopoJSON (land-110m.json), into the globe's land outlines:
//
//     {"rings": [[[longitude, latitude], ...], ...]}
//
// one outer ring per land polygon (holes are left out: the globe fills every ring as land), degrees
// rounded to two decimals (about 1 km), consecutive repeats and the repeated closing point dropped.
//
// Regenerate PalvineModels/Resources/globe-land.json:
//
//     cd /tmp && npm pack world-atlas && tar xzf world-atlas-*.tgz
//     node tools/globe-land/globe-land.js /tmp/package/land-110m.json > PalvineModels/Resources/globe-land.json
//
// Plain Node.js, no packages.
'use strict';

const fs = require('fs');

const DECIMALS = 2;

function fail(message) {
    process.stderr.write(`globe-land: ${message}\n`);
    process.exit(1);
}

const path = process.argv[2];
if (!path)
    fail('usage: globe-land.js <land-110m.json>');

const topology = JSON.parse(fs.readFileSync(path, 'utf8'));
if (topology.type !== 'Topology' || !Array.isArray(topology.arcs) || !topology.objects || !topology.objects.land)
    fail('not a TopoJSON topology with a "land" object');

const transform = topology.transform;
const factor = 10 ** DECIMALS;
const round = (value) => Math.round(value * factor) / factor;

// Arcs are delta-encoded in quantized units when the topology has a transform.
const arcs = topology.arcs.map((arc) => {
    let x = 0;
    let y = 0;
    return arc.map(([dx, dy]) => {
        if (!transform)
            return [dx, dy];
        x += dx;
        y += dy;
        return [x * transform.scale[0] + transform.translate[0], y * transform.scale[1] + transform.translate[1]];
    });
});

// A negative index ~i stands for arc i walked backwards; joined arcs share their end points.
function ringFromArcs(indices) {
    const points = [];
    for (const index of indices) {
        const arc = index < 0 ? arcs[~index].slice().reverse() : arcs[index];
        if (!arc)
            fail(`arc ${index} is missing`);
        points.push(...(points.length ? arc.slice(1) : arc));
    }
    return points;
}

function cleanRing(points) {
    const ring = [];
    for (const [lon, lat] of points) {
        const point = [Math.max(-180, Math.min(180, round(lon))), Math.max(-90, Math.min(90, round(lat)))];
        const previous = ring[ring.length - 1];
        if (!previous || previous[0] !== point[0] || previous[1] !== point[1])
            ring.push(point);
    }
    while (ring.length > 1 && ring[0][0] === ring[ring.length - 1][0] && ring[0][1] === ring[ring.length - 1][1])
        ring.pop();
    return ring;
}

function polygonsOf(geometry) {
    switch (geometry.type) {
    case 'GeometryCollection':
        return geometry.geometries.flatMap(polygonsOf);
    case 'Polygon':
        return [geometry.arcs];
    case 'MultiPolygon':
        return geometry.arcs;
    default:
        return [];
    }
}

const rings = polygonsOf(topology.objects.land)
    .map((polygon) => cleanRing(ringFromArcs(polygon[0])))
    .filter((ring) => ring.length >= 3);

process.stdout.write(JSON.stringify({ rings }) + '\n');
process.stderr.write(`globe-land: ${rings.length} rings, ${rings.reduce((n, r) => n + r.length, 0)} points\n`);
