// Implemented in the next step.
