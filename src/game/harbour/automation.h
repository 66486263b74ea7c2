#pragma once
// The automation of the harbour comes into the scene here: the workers, the belts and the
// stations are created, tied to the chain built by hand (fishing's catch, the transfer step's
// spaces and reservations, the stall's cash collector), and the saved workers and owned belts
// are restored. Called once by the harbour's start-up, at its step for the saved workers.
class Main;

void start_automation(Main& m);
