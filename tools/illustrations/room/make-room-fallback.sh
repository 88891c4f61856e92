#!/usr/bin/env bash
# Renders the default room picture (an original drawing) into the feature module's resources as WebP.
set -euo pipefail
cd "$(dirname "$0")/../../.."
ffmpeg -loglevel error -y -i tools/illustrations/room/cloud-day.svg -c:v libwebp -quality 82 \
  PalvineKit/Resources/RoomFallback/cloud-day.webp
