#pragma once
// A folder the order leaves out.
