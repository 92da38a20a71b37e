#pragma once
// Its own folder: allowed.
